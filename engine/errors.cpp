#include "engine/errors.h"

namespace nimbrel {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // Compared as a byte code: a message ending in a non-ASCII byte still gets
  // its full stop.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace nimbrel

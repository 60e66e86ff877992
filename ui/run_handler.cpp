#include "ui/run_handler.h"

#include <exception>

#include "engine/errors.h"
#include "ui/error_box.h"

namespace nimbrel {

bool RunHandler(const std::function<void()>& handler) noexcept {
  try {
    handler();
    return true;
  } catch (const Exception& error) {
    ShowErrorBox(error);
  } catch (const std::exception& error) {
    // Not one of the calculator's own errors (out of memory, say): shown the
    // same way, so the window stays usable.
    ShowErrorBox(Exception(error.what()));
  }
  return false;
}

}  // namespace nimbrel

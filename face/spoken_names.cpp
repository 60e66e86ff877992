/*
 * Finds spoken names by a linear search of a table compiled in, and puts the display's text into
 * the translated pattern.
 */
#include "face/spoken_names.h"

namespace nimbrel::face {
namespace {

struct Translation {
  std::string_view context;
  std::string_view source;
  std::string_view text;
};

constexpr Translation kArabic[] = {
#include "face/names_ar.inc"
};

}  // namespace

std::string_view Translated(SpokenName name, Language language) {
  if (language == Language::Arabic) {
    for (const Translation& row : kArabic) {
      // Both must match, so one English text can have a different translation in each context.
      if (row.context == name.context && row.source == name.text) return row.text;
    }
  }
  return name.text;
}

std::string DisplayName(std::string_view shown, Language language) {
  if (shown.empty()) return std::string(Translated({kFaceContext, kDisplayName}, language));
  std::string name(Translated({kFaceContext, kDisplayShowing}, language));
  const std::size_t at = name.find("%1");
  // Only the first marker is replaced; a pattern without one is returned unchanged.
  if (at != std::string::npos) name.replace(at, 2, shown);
  return name;
}

}  // namespace nimbrel::face

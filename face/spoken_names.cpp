/*
 * Chooses a language from the user's list and looks names up in a constant table by context and
 * English text. The English text is both search key and fallback, so rewording it without its
 * table row makes the Arabic name come out in English.
 */
#include "face/spoken_names.h"

#include <string>

#include "face/rules.h"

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

// The primary language of a BCP 47 or POSIX name, in lower case.
std::string PrimaryLanguage(std::string_view name) {
  // "ar_EG.UTF-8" is cut at the underscore to "ar"; a name with none of these marks stays whole.
  std::string primary(name.substr(0, name.find_first_of("-_.@")));
  for (char& c : primary) c = AsciiLower(c);
  return primary;
}

}  // namespace

Language LanguageFor(std::span<const std::string> preferred) {
  for (const std::string& name : preferred) {
    const std::string primary = PrimaryLanguage(name);
    if (primary == "ar") return Language::Arabic;
    if (primary == "en") return Language::English;
  }
  return Language::English;
}

std::string_view Translated(SpokenName name, Language language) {
  if (language == Language::Arabic) {
    for (const Translation& row : kArabic) {
      if (row.context == name.context && row.source == name.text) return row.text;
    }
  }
  return name.text;
}

std::string DisplayName(std::string_view shown, Language language) {
  if (shown.empty()) return std::string(Translated({kFaceContext, kDisplayName}, language));
  std::string name(Translated({kFaceContext, kDisplayShowing}, language));
  const std::size_t at = name.find("%1");
  // Only the first marker is replaced, and a %1 inside the shown text is left as it is.
  if (at != std::string::npos) name.replace(at, 2, shown);
  return name;
}

}  // namespace nimbrel::face

#pragma once
// The names a screen reader speaks, in the user's language, for both
// editions. The translations are those of translations/*.ts, the files a
// translator edits: the build turns them into a table here
// (cmake/TsTable.cmake), so both editions speak the same words, chosen by
// the same rule, from one source.

#include <span>
#include <string>
#include <string_view>

#include "face/accessible.h"

namespace nimbrel::face {

enum class Language { English, Arabic };

// The language a screen reader is spoken to in, from the user's interface
// languages in their order of preference (BCP 47 or POSIX names: "ar-SA",
// "ar_EG", "en", ...): the first that the program speaks, English when
// none is.
//   LanguageFor({"de-DE", "ar-SA", "en-US"})   Language::Arabic
//   LanguageFor({"en-GB", "ar"})               Language::English
//   LanguageFor({})                            Language::English
Language LanguageFor(std::span<const std::string> preferred);

// The translation of `name` (accessible.h's contexts and English texts);
// the English text itself where the language has none.
//   Translated({"Keypad", "seven"}, Language::Arabic)   "سبعة"
std::string_view Translated(SpokenName name, Language language);

// The display's name while it shows `shown` (empty: nothing):
// kDisplayName, or kDisplayShowing with the text in it.
//   DisplayName("15", Language::English)   "Display, 15"
std::string DisplayName(std::string_view shown, Language language);

// What an empty display is called when a screen reader is told what it
// shows (at the start, before any key).
inline constexpr SpokenName kEmptyDisplay = {kFaceContext, "Empty"};

// What pressing a key, the figure or the Exit word is called.
inline constexpr SpokenName kPressAction = {kFaceContext, "Press"};

}  // namespace nimbrel::face

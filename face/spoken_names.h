#pragma once
// The names a screen reader speaks, in the user's language, for a front end
// without Qt's translator (the Windows edition). The translations are those
// of translations/*.ts, which the Linux edition loads through Qt: the build
// turns them into a table here (cmake/TsTable.cmake), so both editions speak
// the same words from one source.

#include <string>
#include <string_view>

#include "face/accessible.h"

namespace nimbrel::face {

enum class Language { English, Arabic };

// The translation of `name` (accessible.h's contexts and English texts);
// the English text itself where the language has none.
//   Translated({"Keypad", "seven"}, Language::Arabic)   "سبعة"
std::string_view Translated(SpokenName name, Language language);

// The display's name while it shows `shown` (empty: nothing), as the Linux
// edition names it: kDisplayName, or kDisplayShowing with the text in it.
//   DisplayName("15", Language::English)   "Display, 15"
std::string DisplayName(std::string_view shown, Language language);

// What pressing a key, the figure or the Exit word is called.
inline constexpr SpokenName kPressAction = {kFaceContext, "Press"};

}  // namespace nimbrel::face

#pragma once
// What the calculator takes from the user's locale on Windows: the text of
// the thread's decimal separator (LOCALE_SDECIMAL; the face decides what the
// number texts use), and the languages the user reads. The window reads the
// separator at its start, and again whenever the system says that its
// settings changed or that the task bar was made anew, after taking the
// user's current locale as the thread's. Whether the locale reads right to
// left is face_paint.h's RightToLeftLocale.

#include <string>

#include "face/spoken_names.h"

namespace nimbrel::win32 {

// GetThreadLocale()'s decimal separator (UTF-8); empty when it cannot be read.
std::string LocaleSeparator();

// The language a screen reader is spoken to in, from the user's interface
// languages in their order of preference (face::LanguageFor).
face::Language SpokenLanguage();

}  // namespace nimbrel::win32

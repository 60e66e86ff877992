#pragma once
// What the calculator takes from the user's locale: the text of its decimal
// separator (the face decides what the number texts use), the languages the
// user reads, and whether the locale writes right to left, which decides once
// how the display label grows. QLocale() is the user's locale unless a test
// has set another default.

#include <string>

#include <QLocale>

#include "face/spoken_names.h"

namespace nimbrel {

// The locale's decimal separator, as it writes it (UTF-8).
std::string LocaleSeparator(const QLocale& locale = QLocale());

// The language a screen reader is spoken to in, from the locale's interface
// languages (face::LanguageFor).
face::Language SpokenLanguage(const QLocale& locale = QLocale());

// Whether the user's locale writes right to left.
bool RightToLeftLocale();

}  // namespace nimbrel

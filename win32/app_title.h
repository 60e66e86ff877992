#pragma once
// The application's title, which names the task bar button and captions the
// error box: the program file's name without its folder, cut at its first
// dot, every letter after the first in lower case ("C:\Games\NIMBREL.EXE"
// gives "Nimbrel", "nimbrel.exe" gives "nimbrel"), at most 255 characters.

#include <string>
#include <string_view>

namespace nimbrel::win32 {

// `programPath` in the ANSI code page, as GetModuleFileNameA gives it.
std::string ApplicationTitle(std::string_view programPath);

// The title of this program, from its own file's name.
std::string ThisApplicationTitle();

}  // namespace nimbrel::win32

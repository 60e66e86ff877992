#pragma once
// The application's title, which names the task bar button and captions the
// error box, by the face's rule (face/rules.h, ApplicationTitle) for the
// program's own file: "C:\Games\NIMBREL.EXE" gives "Nimbrel",
// "nimbrel.exe" gives "nimbrel".

#include <string>

namespace nimbrel::win32 {

// The title of this program, from its own file's name.
std::string ThisApplicationTitle();

}  // namespace nimbrel::win32

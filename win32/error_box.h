#pragma once
// The box that tells the user a key operation, or anything else the window
// ran, failed: the face's text for the error (face::ErrorBoxTextOf),
// captioned with the application's title, one OK button and the error icon.
// The program's other windows take no input while it is open; afterwards the
// window goes on with the registers as the failed key left them, and has the
// keyboard again.

#include <windows.h>

#include <string>

namespace nimbrel::win32 {

// Returns when the user has closed the box. `owner` is the application's
// window. Releases any mouse capture first.
void ShowErrorBox(HWND owner, const std::string& title, const std::string& text) noexcept;

}  // namespace nimbrel::win32

#pragma once
// The box that tells the user a key operation failed: the error's message with
// its final full stop, captioned with the application's title, one OK button
// and the error icon. The program's other windows take no input while it is
// open; afterwards the window goes on with the registers as the failed key
// left them.

#include <string>

namespace nimbrel {

// Shows `text` (the face's box text, face::ErrorBoxTextOf). Returns when the
// user has closed the box. Releases any mouse capture first.
void ShowErrorBox(const std::string& text) noexcept;

}  // namespace nimbrel

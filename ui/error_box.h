#pragma once
// The box that tells the user a key operation failed: the error's message with
// its final full stop, captioned with the application's title, one OK button
// and the error icon. The program's other windows take no input while it is
// open; afterwards the window goes on with the registers as the failed key
// left them.

#include "engine/errors.h"

namespace nimbrel {

// Returns when the user has closed the box. Releases any mouse capture first.
void ShowErrorBox(const Exception& error) noexcept;

}  // namespace nimbrel

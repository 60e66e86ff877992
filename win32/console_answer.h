#pragma once
// Where Nimbrel.exe gives an answer of its command line that does not start
// the calculator (--version, --help, an unknown argument:
// face/command_line.h). It is a windowed program: Windows starts it without a
// console of its own, and a command prompt does not wait for it to end. Each
// text goes
//  - to the standard handle its parent gave it, when there is one: a file or
//    a pipe the output is redirected to, or the parent's console;
//  - otherwise to the parent's console, when the parent has one
//    (AttachConsole): started from a command prompt, the text shows in its
//    window, after the prompt, which did not wait;
//  - otherwise in a message box captioned with the application's title:
//    started from Explorer, a shortcut or the Run box, there is nowhere else.

#include <string>

#include "face/command_line.h"

namespace nimbrel::win32 {

// Gives `answer` (one that does not start the calculator) and returns the
// program's exit status: the answer's own, or 1 when the standard output
// could not be written, as on Linux.
int GiveCommandLineAnswer(const face::CommandLineAnswer& answer, const std::string& title);

}  // namespace nimbrel::win32

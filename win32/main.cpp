// Nimbrel's entry on Windows: DLLs restricted to the system folder, the
// command line (--version, --help and an unknown argument answer without a
// window: console_answer.h), then in the order the program has always
// started: the sound DLL loaded (from the system folder), the module handle
// recorded, the floating-point control word set, the application with its
// title and icon, the window Form1 from its stored layout (which takes the
// decimal separator and the language from the user's locale) with the
// reading the command line chose (off unless --read-results turns it on; the
// menu turns it on and off later), then the message loop until the window
// closes.

#include <windows.h>

#include <cstdlib>
#include <exception>
#include <span>
#include <string>

#include "face/command_line.h"
#include "sound/winmm_output.h"
#include "win32/Unit1.h"
#include "win32/app_title.h"
#include "win32/application.h"
#include "win32/console_answer.h"
#include "win32/float_control.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before anything can load a DLL: DLLs come from the system folder alone,
  // never from the program's folder or the current one
  // (win32_system/system_library.h).
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // The C runtime has split the command line as Windows programs do (quotes
  // and backslashes), in the system's code page.
  const std::span<const char* const> commandLine(__argv, static_cast<std::size_t>(__argc));
  const nimbrel::face::CommandLineAnswer answer =
      nimbrel::face::ReadCommandLine(commandLine.subspan(commandLine.empty() ? 0 : 1));
  if (!answer.start) return nimbrel::win32::GiveCommandLineAnswer(answer, nimbrel::win32::ThisApplicationTitle());

  nimbrel::LoadSystemSound();
  nimbrel::win32::Application application(GetModuleHandleA(nullptr));
  nimbrel::win32::SetFloatingPointControl();
  try {
    application.Initialize();
    nimbrel::win32::TForm1 Form1(application);
    // Reading results aloud only when asked for: a screen reader that runs
    // is told the results, and two voices at once would hide both.
    Form1.Face().SetReadingResults(answer.readResults);
    Form1.Face().SetReadingPace(answer.pace);
    Form1.Face().SetReadingNumbers(answer.numbers);
    Form1.Face().SetOwnVoice(answer.voice);
    return application.Run(Form1.Handle());
  } catch (const std::exception& error) {
    // The window could not be made: said in a box, as there is no console.
    const std::string text = std::string("Nimbrel cannot start: ") + error.what();
    MessageBoxA(nullptr, text.c_str(), application.Title().empty() ? "Nimbrel" : application.Title().c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }
}

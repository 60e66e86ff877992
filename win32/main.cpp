// Nimbrel's entry on Windows, in the order the program has always started:
// the module handle recorded, the floating-point control word set, the decimal
// separator read from the thread's locale, the application with its title and
// icon, the window Form1 from its stored layout, then the message loop until
// the window closes.

#include <windows.h>

#include <exception>
#include <string>

#include "win32/Unit1.h"
#include "win32/application.h"
#include "win32/float_control.h"
#include "win32/user_locale.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  nimbrel::win32::Application application(GetModuleHandleA(nullptr));
  nimbrel::win32::SetFloatingPointControl();
  nimbrel::win32::ReadDecimalPointChar();
  try {
    application.Initialize();
    nimbrel::win32::TForm1 Form1(application);
    return application.Run(Form1.Handle());
  } catch (const std::exception& error) {
    // The window could not be made: said in a box, as there is no console.
    const std::string text = std::string("Nimbrel cannot start: ") + error.what();
    MessageBoxA(nullptr, text.c_str(), application.Title().empty() ? "Nimbrel" : application.Title().c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }
}

// Nimbrel's entry on Windows, in the order the program has always started:
// the module handle recorded, the floating-point control word set, the decimal
// separator read from the thread's locale, the application with its title and
// icon, the window Form1 from its stored layout (reading results aloud when
// --read-results asks for it or a screen reader runs), then the message loop
// until the window closes.

#include <windows.h>

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

#include "face/rules.h"
#include "win32/Unit1.h"
#include "win32/application.h"
#include "win32/float_control.h"
#include "win32/user_locale.h"

namespace {

// Whether the command line holds face::kReadResultsOption after the
// program's name.
bool AskedToReadResults() {
  std::wstring_view line = GetCommandLineW();
  // The program's name, quoted or not, comes first.
  const bool quoted = !line.empty() && line.front() == L'"';
  const std::size_t nameEnd = quoted ? line.find(L'"', 1) : line.find(L' ');
  line = nameEnd == std::wstring_view::npos ? std::wstring_view() : line.substr(nameEnd + 1);
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(L" \t");
    if (start == std::wstring_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = line.find_first_of(L" \t");
    const std::wstring_view argument = line.substr(0, end);
    if (std::equal(argument.begin(), argument.end(), nimbrel::face::kReadResultsOption.begin(),
                   nimbrel::face::kReadResultsOption.end())) {
      return true;
    }
    line = end == std::wstring_view::npos ? std::wstring_view() : line.substr(end);
  }
  return false;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before anything can load a DLL: DLLs come from the system folder alone,
  // never from the program's folder or the current one (system_library.h).
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  nimbrel::win32::Application application(GetModuleHandleA(nullptr));
  nimbrel::win32::SetFloatingPointControl();
  nimbrel::win32::ReadDecimalPointChar();
  try {
    application.Initialize();
    nimbrel::win32::TForm1 Form1(application);
    // Reading results aloud: asked for, or wanted because a screen reader runs.
    BOOL screenReader = FALSE;
    SystemParametersInfoW(SPI_GETSCREENREADER, 0, &screenReader, 0);
    if (AskedToReadResults() || screenReader) Form1.Face().SetReadingResults(true);
    return application.Run(Form1.Handle());
  } catch (const std::exception& error) {
    // The window could not be made: said in a box, as there is no console.
    const std::string text = std::string("Nimbrel cannot start: ") + error.what();
    MessageBoxA(nullptr, text.c_str(), application.Title().empty() ? "Nimbrel" : application.Title().c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }
}

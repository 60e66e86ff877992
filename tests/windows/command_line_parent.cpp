// The parent that starts Nimbrel.exe with a command line that answers without
// a window (tests/wine/command_line_test.sh), in one of two places a user
// starts it from, and reports what the user sees there:
//   command_line_parent console NIMBREL.EXE ARGUMENT...
//     from a console program's own console, without handing Nimbrel.exe any
//     standard handle, as a command prompt starts a windowed program: prints
//     the console's text, line by line;
//   command_line_parent none NIMBREL.EXE ARGUMENT...
//     from a program without a console and without standard handles, as
//     Explorer or a shortcut starts it: prints the message box's caption and
//     text, then presses its OK;
// and then "status N", Nimbrel.exe's exit status. Output lines end in LF.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace {

HANDLE output = INVALID_HANDLE_VALUE;  // the standard output this program was given

void Print(std::string_view text) {
  DWORD written = 0;
  WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// Starts the program with no standard handles at all; null when it cannot.
HANDLE Start(const std::vector<std::wstring>& arguments) {
  std::wstring line;
  for (const std::wstring& argument : arguments) line += (line.empty() ? L"\"" : L" \"") + argument + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(arguments[0].c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return nullptr;
  }
  CloseHandle(process.hThread);
  return process.hProcess;
}

struct BoxSearch {
  DWORD process;
  HWND box;
};

BOOL CALLBACK FindBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<BoxSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (owner != search->process || !IsWindowVisible(window) || std::wcscmp(className, L"#32770") != 0) return TRUE;
  search->box = window;
  return FALSE;
}

// The console's text, one line for each row up to the cursor's, trailing
// blanks cut.
std::string ConsoleText() {
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &info)) return "no console\n";
  std::string text;
  for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, line.data(), static_cast<DWORD>(line.size()), {0, row}, &read);
    line.resize(read);
    while (!line.empty() && line.back() == L' ') line.pop_back();
    if (row < info.dwCursorPosition.Y || !line.empty()) text += Utf8(line) + "\n";
  }
  CloseHandle(console);
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::wstring_view mode = argc >= 3 ? argv[1] : L"";
  if (mode != L"console" && mode != L"none") {
    std::fputs("usage: command_line_parent console|none NIMBREL.EXE ARGUMENT...\n", stderr);
    return 2;
  }
  const std::vector<std::wstring> arguments(argv + 2, argv + argc);
  // A console of this program's own, new and empty; or none at all.
  FreeConsole();
  if (mode == L"console" && !AllocConsole()) {
    Print("FAIL: no console could be made\n");
    return 1;
  }
  const HANDLE process = Start(arguments);
  if (!process) {
    Print("FAIL: the program could not be started\n");
    return 1;
  }
  if (mode == L"none") {
    BoxSearch search{GetProcessId(process), nullptr};
    for (int tries = 0; tries < 300 && !search.box; ++tries) {
      if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) break;
      EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    }
    if (search.box) {
      wchar_t caption[256] = {}, text[4096] = {};
      GetWindowTextW(search.box, caption, 256);
      GetDlgItemTextW(search.box, 0xFFFF, text, 4096);  // the message's static text
      std::string shown = Utf8(text);
      while (!shown.empty() && shown.back() == '\n') shown.pop_back();
      Print("caption " + Utf8(caption) + "\ntext " + shown + "\n");
      PostMessageW(search.box, WM_COMMAND, IDOK, 0);
    } else {
      Print("no box\n");
    }
  }
  if (WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) {
    Print("FAIL: the program did not end\n");
    TerminateProcess(process, 1);
    return 1;
  }
  DWORD status = 0;
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  if (mode == L"console") Print(ConsoleText());
  Print("status " + std::to_string(status) + "\n");
  return 0;
}

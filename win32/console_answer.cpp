#include "win32/console_answer.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

namespace nimbrel::win32 {

namespace {

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

HANDLE OpenConsoleOutput() {
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

// The parent's console, attached to the first time a text wants it and let go
// at the end; none when the parent has no console.
class ParentConsole {
 public:
  ParentConsole() = default;
  ~ParentConsole() {
    if (Usable(output_)) CloseHandle(output_);
    if (attached_) FreeConsole();
  }
  ParentConsole(const ParentConsole&) = delete;
  ParentConsole& operator=(const ParentConsole&) = delete;

  HANDLE Output() {
    if (!tried_) {
      tried_ = true;
      // The program may have a console already (Wine gives a windowed
      // child its parent's; Windows does not); otherwise the parent's is
      // joined.
      output_ = OpenConsoleOutput();
      if (!Usable(output_) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        attached_ = true;
        output_ = OpenConsoleOutput();
      }
    }
    return Usable(output_) ? output_ : nullptr;
  }

 private:
  bool tried_ = false;
  bool attached_ = false;
  HANDLE output_ = nullptr;
};

enum class Written { Done, Failed, Nowhere };

struct WriteResult {
  Written written;
  DWORD error;  // the system's error code when Failed
};

// Writes `text` (UTF-8, lines ending in \n as on Linux) to the standard
// handle `which`, or to the parent's console when the parent gave none.
WriteResult WriteText(DWORD which, std::string_view text, ParentConsole& console) {
  if (text.empty()) return {Written::Done, 0};
  HANDLE handle = GetStdHandle(which);
  if (!Usable(handle)) handle = console.Output();
  if (!handle) return {Written::Nowhere, 0};
  while (!text.empty()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
    if (!WriteFile(handle, text.data(), chunk, &written, nullptr)) return {Written::Failed, GetLastError()};
    if (written == 0) return {Written::Failed, ERROR_WRITE_FAULT};
    text.remove_prefix(written);
  }
  return {Written::Done, 0};
}

// The system's text for an error code, without its closing line break.
std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length && text ? std::string(text, length) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

// The text for a message box, which wraps lines itself in a proportional
// font: a line the terminal's text broke early, one that starts with a
// lower-case letter, is joined to the line before it.
//   "Keys: 0-9 + - * /; Escape or Delete\nclears; R reads"
//     gives "Keys: 0-9 + - * /; Escape or Delete clears; R reads"
std::string BoxText(std::string_view text) {
  std::string joined;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const bool continues =
        !joined.empty() && joined.back() != '\n' && !line.empty() && line.front() >= 'a' && line.front() <= 'z';
    if (!joined.empty()) joined += continues ? ' ' : '\n';
    joined += line;
    start = end + 1;
  }
  return joined;
}

}  // namespace

int GiveCommandLineAnswer(const face::CommandLineAnswer& answer, const std::string& title) {
  ParentConsole console;
  int status = answer.status;
  std::string error = answer.error;
  if (WriteText(STD_ERROR_HANDLE, error, console).written != Written::Nowhere) error.clear();
  const WriteResult output = WriteText(STD_OUTPUT_HANDLE, answer.output, console);
  if (output.written == Written::Failed) {
    status = 1;
    const std::string message = face::CannotWriteMessage(SystemMessage(output.error));
    if (WriteText(STD_ERROR_HANDLE, message, console).written == Written::Nowhere) error += message;
  }
  // What has nowhere else to go.
  if (!error.empty()) MessageBoxA(nullptr, BoxText(error).c_str(), title.c_str(), MB_OK | MB_ICONERROR);
  if (output.written == Written::Nowhere) {
    MessageBoxA(nullptr, BoxText(answer.output).c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
  }
  return status;
}

}  // namespace nimbrel::win32

// nimbrel_probe: the end-to-end tests' eyes inside Wine. It looks at a running
// Nimbrel.exe from outside, as any other program on the same desktop can, and
// never changes it: the tests click and type with xdotool as a user does, then
// ask the probe what the screen shows. The program has no test hook of its
// own.
//
//   nimbrel_probe window                     the form's place, size and make-up
//   nimbrel_probe display TEXT [--rtl] [--once] [--focus NAME]
//                                            the face shows TEXT on the display,
//                                            and the focus mark on the control
//                                            named NAME (in English; the display
//                                            unless told) while the window has
//                                            the keyboard focus
//   nimbrel_probe box                        the error box: caption, text, owner, OK button
//   nimbrel_probe nobox                      no error box is open (any more)
//   nimbrel_probe menu                       the context menu is open: where
//   nimbrel_probe nomenu                     the context menu is closed (by now)
//   nimbrel_probe first-paint                when the form appeared and when its face was whole
//   nimbrel_probe dpi                        the DPI of the form's screen, which its face is scaled to
//
// The probe is DPI aware: it sees places and sizes in the screen's pixels, as
// the program does, whatever the scale; `display` paints the face at the
// form's scale.
// Each waits a while for what it looks for (`--once` looks once). Exit status:
// 0 when the screen is as asked, 1 when it is not (one line on stderr says what
// was seen), 2 for bad arguments or when the probe cannot look (no Nimbrel.exe
// beside it). Set NIMBREL_PROBE_SAVE to a path prefix to have a failed display
// check write what it saw and what it expected as BMP files.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "face/accessible.h"
#include "face/version.h"
#include "tests/windows/face_capture.h"
#include "win32/face_paint.h"

namespace nimbrel::probe {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kWindowWait = 30s;  // a cold Wine prefix is slow to start its first program
constexpr auto kWait = 10s;
constexpr auto kPoll = 20ms;

// The display window painted on the face, around Label1 wherever its text
// reaches: a wrong display text shows here, anything else wrong outside it.
// In face units.
constexpr face::Box kDisplayArea{131, 55, 292, 102};

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Polls `found` until it holds or `wait` has passed; true when it held.
bool WaitFor(std::chrono::milliseconds wait, const std::function<bool()>& found) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    if (found()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

HWND FindForm() { return FindWindowA("TForm1", std::string(face::kWindowText).c_str()); }

HWND WaitForForm(std::chrono::milliseconds wait) {
  HWND form = nullptr;
  WaitFor(wait, [&form] {
    form = FindForm();
    return form && IsWindowVisible(form);
  });
  if (!form || !IsWindowVisible(form))
    throw Failure("no window of class TForm1 titled \"" + std::string(face::kWindowText) + "\" is shown");
  return form;
}

DWORD ProcessOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The visible top-level windows of a process, in z-order; of one class when
// `className` is given.
std::vector<HWND> TopLevelWindows(DWORD process, const char* className = nullptr) {
  struct Search {
    DWORD process;
    const char* className;
    std::vector<HWND> found;
  } search{process, className, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        if (ProcessOf(window) == s.process && IsWindowVisible(window) &&
            (!s.className || ClassOf(window) == s.className)) {
          s.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The form's process's visible windows of `className`, waited for until there
// is one (`present`) or none.
std::vector<HWND> WaitForClass(const char* className, bool present) {
  const DWORD process = ProcessOf(WaitForForm(kWait));
  std::vector<HWND> found;
  WaitFor(kWait, [&] {
    found = TopLevelWindows(process, className);
    return found.empty() != present;
  });
  return found;
}

// Whether the shell gives a window a task bar button: shown, not a tool
// window, and either unowned or asking for one.
bool HasTaskbarButton(HWND window) {
  const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (!IsWindowVisible(window) || (exStyle & WS_EX_TOOLWINDOW)) return false;
  return GetWindow(window, GW_OWNER) == nullptr || (exStyle & WS_EX_APPWINDOW);
}

int Window() {
  HWND form = WaitForForm(kWindowWait);
  RECT frame{}, client{};
  GetWindowRect(form, &frame);
  GetClientRect(form, &client);
  const LONG_PTR style = GetWindowLongPtrA(form, GWL_STYLE);
  int children = 0;
  EnumChildWindows(
      form,
      [](HWND, LPARAM count) -> BOOL {
        ++*reinterpret_cast<int*>(count);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  std::printf("rect %ld %ld %ld %ld\n", frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  std::printf("client %ld %ld\n", client.right, client.bottom);
  std::printf("popup %d\n", (style & WS_POPUP) ? 1 : 0);
  std::printf("caption %d\n", (style & WS_CAPTION) == WS_CAPTION ? 1 : 0);
  std::printf("frame %d\n", (style & (WS_THICKFRAME | WS_BORDER | WS_DLGFRAME)) ? 1 : 0);
  std::printf("children %d\n", children);
  for (HWND window : TopLevelWindows(ProcessOf(form))) {
    if (HasTaskbarButton(window)) std::printf("taskbar %s\n", TextOf(window).c_str());
  }
  return 0;
}

// The folder of this program, where the build puts Nimbrel.exe too.
std::wstring ProgramBeside(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + name;
}

// Nimbrel.exe's resources and the face's fonts made from them, as the
// program makes them at a scale.
struct FacePainter {
  explicit FacePainter(win32::FaceScale scale = {}) {
    const std::wstring exe = ProgramBeside(L"Nimbrel.exe");
    resources = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!resources) throw std::invalid_argument("cannot load Nimbrel.exe beside the probe for its resources");
    fonts = win32::LoadFaceFonts(resources, scale);
  }
  ~FacePainter() { FreeLibrary(resources); }
  FacePainter(const FacePainter&) = delete;
  FacePainter& operator=(const FacePainter&) = delete;

  Image Paint(std::string_view display, bool rightToLeft, std::optional<std::size_t> focus = std::nullopt) const {
    return PaintExpected(resources, fonts, display, rightToLeft, focus);
  }

  HMODULE resources = nullptr;
  win32::FaceFonts fonts;
};

void SaveForLooking(const Image& seen, const Image& expected) {
  const char* prefix = std::getenv("NIMBREL_PROBE_SAVE");
  if (!prefix || !*prefix) return;
  const std::string base = prefix;
  if (!SaveBmp(seen, base + "-seen.bmp") || !SaveBmp(expected, base + "-expected.bmp")) {
    std::fprintf(stderr, "nimbrel_probe: could not write %s-seen.bmp and -expected.bmp\n", prefix);
  }
}

// Whether the window has the keyboard focus, and so shows the focus mark.
bool HasKeyboardFocus(HWND form) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  return GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread) && thread.hwndFocus == form;
}

// The control of the reading order that a screen reader calls `name` in English.
std::size_t ControlNamed(std::string_view name) {
  for (const std::size_t control : face::kReadingOrder) {
    if (face::NameOf(control).text == name) return control;
  }
  throw std::invalid_argument("no control is named \"" + std::string(name) + "\"");
}

int Display(std::string_view text, bool rightToLeft, bool once, std::size_t focus) {
  HWND form = WaitForForm(kWait);
  const win32::FaceScale scale(static_cast<int>(GetDpiForWindow(form)));
  const FacePainter painter(scale);
  const Image unfocused = painter.Paint(text, rightToLeft);
  const Image focused = painter.Paint(text, rightToLeft, focus);
  const RECT area = scale.ToScreen(kDisplayArea);
  Image seen, expected;
  Difference difference;
  const bool shown = WaitFor(once ? 0ms : kWait, [&] {
    const bool marked = HasKeyboardFocus(form);
    seen = CaptureClient(form);
    expected = marked ? focused : unfocused;
    difference = Compare(seen, expected, area);
    return difference.inside == 0 && difference.outside == 0;
  });
  if (shown) {
    std::printf("display shows \"%.*s\"\n", static_cast<int>(text.size()), text.data());
    return 0;
  }
  SaveForLooking(seen, expected);
  std::fprintf(stderr,
               "the face does not show \"%.*s\"%s: %ld pixels differ in the display area, %ld elsewhere "
               "(window %dx%d)\n",
               static_cast<int>(text.size()), text.data(), rightToLeft ? " right to left" : "", difference.inside,
               difference.outside, seen.width, seen.height);
  return 1;
}

int Box() {
  const std::vector<HWND> boxes = WaitForClass("#32770", true);
  if (boxes.empty()) throw Failure("no box of the program is open");
  HWND box = boxes.front();
  char text[1024] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // a message box's text has this id
  HWND owner = GetWindow(box, GW_OWNER);
  std::printf("caption %s\n", TextOf(box).c_str());
  std::printf("text %s\n", text);
  std::printf("owner %s\n", owner ? TextOf(owner).c_str() : "(none)");
  HWND ok = GetDlgItem(box, IDOK);
  RECT button{};
  if (!ok || !GetWindowRect(ok, &button)) throw Failure("the box has no OK button");
  std::printf("ok %ld %ld\n", (button.left + button.right) / 2, (button.top + button.bottom) / 2);
  return 0;
}

int Menu() {
  const std::vector<HWND> menus = WaitForClass("#32768", true);
  if (menus.empty()) throw Failure("no menu of the program is open");
  RECT rect{};
  GetWindowRect(menus.front(), &rect);
  std::printf("menu %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  return 0;
}

int Closed(const char* className, const char* what) {
  const std::vector<HWND> left = WaitForClass(className, false);
  if (!left.empty()) throw Failure(std::string("a ") + what + " is still open: \"" + TextOf(left.front()) + "\"");
  return 0;
}

long long EpochMilliseconds() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const long long ticks = (static_cast<long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (ticks - 116444736000000000LL) / 10000;  // from 1601 in 100 ns to 1970 in ms
}

int FirstPaint() {
  const FacePainter painter;
  const Image unfocused = painter.Paint("", false);
  const Image focused = painter.Paint("", false, face::kDisplay);
  HWND form = nullptr;
  WaitFor(60s, [&form] {
    form = FindForm();
    return form && IsWindowVisible(form);
  });
  if (!form) throw Failure("no window appeared in 60 s");
  const long long appeared = EpochMilliseconds();
  const bool painted = WaitFor(60s, [&] {
    const Difference difference = Compare(CaptureClient(form), HasKeyboardFocus(form) ? focused : unfocused,
                                          win32::FaceScale().ToScreen(kDisplayArea));
    return difference.inside == 0 && difference.outside == 0;
  });
  if (!painted) throw Failure("the window never showed the whole face");
  std::printf("window %lld\npainted %lld\n", appeared, EpochMilliseconds());
  return 0;
}

constexpr const char* kUsage =
    "usage: nimbrel_probe window | display TEXT [--rtl] [--once] [--focus NAME] | box | nobox | menu | nomenu | "
    "first-paint | dpi\n";

int Run(const std::vector<std::string_view>& args) {
  if (args.empty()) throw std::invalid_argument(kUsage);
  const std::string_view verb = args[0];
  if (verb == "display" && args.size() >= 2) {
    bool rightToLeft = false, once = false;
    std::size_t focus = face::kDisplay;
    for (std::size_t i = 2; i < args.size(); ++i) {
      if (args[i] == "--rtl") {
        rightToLeft = true;
      } else if (args[i] == "--once") {
        once = true;
      } else if (args[i] == "--focus" && i + 1 < args.size()) {
        focus = ControlNamed(args[++i]);
      } else {
        throw std::invalid_argument(kUsage);
      }
    }
    return Display(args[1], rightToLeft, once, focus);
  }
  if (args.size() != 1) throw std::invalid_argument(kUsage);
  if (verb == "window") return Window();
  if (verb == "box") return Box();
  if (verb == "nobox") return Closed("#32770", "box");
  if (verb == "menu") return Menu();
  if (verb == "nomenu") return Closed("#32768", "menu");
  if (verb == "first-paint") return FirstPaint();
  if (verb == "dpi") {
    std::printf("dpi %u\n", GetDpiForWindow(WaitForForm(kWindowWait)));
    return 0;
  }
  throw std::invalid_argument(kUsage);
}

}  // namespace
}  // namespace nimbrel::probe

int main(int argc, char** argv) {
  SetProcessDPIAware();
  // Lines end in LF alone, for the shell scripts that read them.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  try {
    return nimbrel::probe::Run(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const nimbrel::probe::Failure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  } catch (const std::invalid_argument& bad) {
    std::fprintf(stderr, "nimbrel_probe: %s", bad.what());
    if (std::string_view(bad.what()).back() != '\n') std::fputc('\n', stderr);
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "nimbrel_probe: %s\n", error.what());
    return 2;
  }
}

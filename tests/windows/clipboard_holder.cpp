// clipboard_holder: another program on the desktop that holds the clipboard
// open for a moment, as clipboard managers and viewers do, just as the user
// copies or pastes in a running Nimbrel.exe. It types at the calculator with
// SendInput (the window must have the keyboard), holds the clipboard open
// while the keys arrive, lets it go, and then reads what the calculator
// shows by copying it once more with the clipboard free.
//
//   clipboard_holder HOLD_MS
//   clipboard_holder --put < TEXT
//
// Each case: Escape and the digits typed, then with the clipboard held
// either Ctrl+C (the copy must arrive once it is let go) or Ctrl+V (the
// digits it held must be pasted). Prints one line per case; exit status 0
// when every case holds, 1 when one does not (a line on stderr says what was
// seen), 2 for bad arguments or when there is no Nimbrel window.
//
// With --put it is the program the user copied a text from: it puts the
// text of its standard input, in UTF-8 (whatever the locale Wine converts a
// command line by), on the clipboard as Unicode text and ends, leaving it
// there for a paste; exit status 1 when the clipboard cannot be had.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "face/version.h"
#include "win32/face_paint.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

HWND FindForm() {
  const std::wstring title = nimbrel::win32::Wide(nimbrel::face::kWindowText);
  const auto deadline = Clock::now() + 30s;
  HWND form = nullptr;
  while (!(form = FindWindowW(L"TForm1", title.c_str())) || !IsWindowVisible(form)) {
    if (Clock::now() > deadline) throw std::invalid_argument("no Nimbrel window is shown");
    std::this_thread::sleep_for(20ms);
  }
  return form;
}

void Keys(std::initializer_list<std::pair<WORD, bool>> strokes) {
  for (const auto& [key, down] : strokes) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
  }
}

void Tap(WORD key) { Keys({{key, true}, {key, false}}); }
void WithControl(WORD key) { Keys({{VK_CONTROL, true}, {key, true}, {key, false}, {VK_CONTROL, false}}); }

// The clipboard's text; "\x01" when it cannot be opened.
std::wstring ClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return L"\x01";
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Puts `text` on the clipboard and keeps it open; the caller closes it.
void OpenHolding(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) throw std::runtime_error("the clipboard cannot be opened");
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* copy = static_cast<wchar_t*>(GlobalLock(memory));
  std::wmemcpy(copy, text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
}

// Waits until the clipboard holds `want`; what it held last otherwise.
bool ClipboardBecomes(HWND owner, const std::wstring& want, std::wstring& seen) {
  const auto deadline = Clock::now() + 5s;
  while ((seen = ClipboardText(owner)) != want) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
  return out;
}

// A window of its own owns what it puts on the clipboard.
HWND OwnWindow() {
  return CreateWindowExW(0, L"STATIC", L"clipboard_holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

struct Case {
  const char* what;
  const wchar_t* typed;  // digits typed first
  bool paste;            // Ctrl+V with the clipboard held (else Ctrl+C)
  const wchar_t* held;   // what the clipboard holds meanwhile
  const wchar_t* shown;  // what the display shows after
};

constexpr Case kCases[] = {
    {"a copy", L"58", false, L"held", L"58"},
    {"a copy of a longer display", L"9070341", false, L"12", L"9070341"},
    {"a paste", L"4", true, L"31", L"431"},
    {"a paste onto nothing typed", L"", true, L"706", L"706"},
};

int Run(int holdMs) {
  const HWND form = FindForm();
  SetForegroundWindow(form);
  const HWND own = OwnWindow();
  int failures = 0;
  for (const Case& c : kCases) {
    Tap(VK_ESCAPE);
    for (const wchar_t* d = c.typed; *d; ++d) Tap(static_cast<WORD>(*d));
    std::this_thread::sleep_for(300ms);
    if (c.paste) {
      // What is pasted is put there with the clipboard free, then held.
      OpenHolding(own, c.held);
      CloseClipboard();
      if (!OpenClipboard(own)) throw std::runtime_error("the clipboard cannot be opened");
      WithControl('V');
    } else {
      OpenHolding(own, c.held);
      WithControl('C');
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    CloseClipboard();
    std::this_thread::sleep_for(300ms);
    if (c.paste) {
      // The display, copied with nobody holding the clipboard.
      OpenHolding(own, L"held");
      CloseClipboard();
      WithControl('C');
    }
    std::wstring seen;
    if (ClipboardBecomes(own, c.shown, seen)) {
      std::printf("ok: %s with the clipboard held %d ms shows %s\n", c.what, holdMs, Narrow(c.shown).c_str());
    } else {
      std::fprintf(stderr, "%s with the clipboard held %d ms: the clipboard holds \"%s\", not \"%s\"\n", c.what, holdMs,
                   Narrow(seen).c_str(), Narrow(c.shown).c_str());
      ++failures;
    }
  }
  DestroyWindow(own);
  return failures == 0 ? 0 : 1;
}

int Put() {
  _setmode(_fileno(stdin), _O_BINARY);
  std::string text;
  char chunk[256];
  while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin)) text.append(chunk, got);
  const HWND own = OwnWindow();
  OpenHolding(own, nimbrel::win32::Wide(text));
  CloseClipboard();
  DestroyWindow(own);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  try {
    if (argc != 2) throw std::invalid_argument("usage: clipboard_holder HOLD_MS | --put < TEXT");
    if (std::wstring(argv[1]) == L"--put") return Put();
    const int holdMs = std::stoi(argv[1]);
    if (holdMs < 0 || holdMs > 1000) throw std::invalid_argument("HOLD_MS: 0 to 1000");
    return Run(holdMs);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "clipboard_holder: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "clipboard_holder: %s\n", error.what());
    return 1;
  }
}

// A long clipboard pasted into the real window of the Windows edition: how
// long the window is busy with Ctrl+V, and how soon after it answers a
// message again. The clipboard holds a megabyte of digits, of sums, or of
// text that types no key.
//   paste_bench_windows.exe [BYTES]
// Run by bench/paste/paste_bench.sh under Wine.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "tests/sound/recording_output.h"
#include "win32/Unit1.h"
#include "win32/application.h"

namespace {

std::wstring Repeated(const std::wstring& unit, std::size_t chars) {
  std::wstring text;
  text.reserve(chars + unit.size());
  while (text.size() < chars) text += unit;
  text.resize(chars);
  return text;
}

bool PutOnClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  bool put = false;
  if (memory) {
    if (auto* copy = static_cast<wchar_t*>(GlobalLock(memory))) {
      std::wmemcpy(copy, text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
      put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!put) GlobalFree(memory);
  }
  CloseClipboard();
  return put;
}

// Ctrl held, as GetKeyState reports it to the window.
void HoldControl(bool held) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = held ? 0x80 : 0;
  SetKeyboardState(keys);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::size_t chars = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : std::size_t{1} << 20;
  nimbrel::win32::Application application(GetModuleHandleA(nullptr));
  application.Initialize();
  const struct {
    const char* name;
    std::wstring text;
  } clipboards[] = {
      {"digits", Repeated(L"7", chars)},
      {"sums", Repeated(L"1+2=", chars)},
      {"garbage", Repeated(L"apples, pears; ", chars)},
  };
  std::printf("%-8s %10s %12s %12s %s\n", "paste", "chars", "busy ms", "answers ms", "display");
  for (const auto& clipboard : clipboards) {
    // The clips are not played: the clipboard's text is what is measured.
    nimbrel::win32::TForm1 form(application, std::make_unique<nimbrel::test::RecordingOutput>());
    ShowWindow(form.Handle(), SW_SHOWNA);
    if (!PutOnClipboard(form.Handle(), clipboard.text)) {
      std::fprintf(stderr, "paste_bench_windows: the clipboard could not be set\n");
      return 1;
    }
    HoldControl(true);
    const auto start = std::chrono::steady_clock::now();
    SendMessageW(form.Handle(), WM_KEYDOWN, 'V', 0);
    const auto pasted = std::chrono::steady_clock::now();
    HoldControl(false);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(form.Handle(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    const auto answers = std::chrono::steady_clock::now();
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf("%-8s %10zu %12.1f %12.1f %s\n", clipboard.name, clipboard.text.size(), ms(pasted - start),
                ms(answers - start), form.registers().DisplayText.c_str());
  }
  return 0;
}

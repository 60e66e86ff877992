/*
 * Each call opens the clipboard, moves the text through a global memory block, converting between
 * UTF-8 and UTF-16, and closes it again.
 */
#include "win32/clipboard.h"

#include <cwchar>

#include "win32/face_paint.h"

namespace nimbrel::win32 {

namespace {

bool OpenClipboardSoon(HWND owner) {
  // Ten tries have nine pauses between them, 9 * 5 = 45 ms of requested sleep; the tenth failure
  // returns without sleeping.
  constexpr int kTries = 10;
  constexpr DWORD kPauseMs = 5;
  for (int attempt = 1;; ++attempt) {
    if (OpenClipboard(owner)) return true;
    if (attempt == kTries) return false;
    Sleep(kPauseMs);
  }
}

}  // namespace

void SetClipboardText(HWND owner, const std::string& text) {
  if (!OpenClipboardSoon(owner)) return;  // another program holds it still
  EmptyClipboard();
  const std::wstring wide = Wide(text);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
    if (auto* copy = static_cast<wchar_t*>(GlobalLock(memory))) {
      std::wmemcpy(copy, wide.c_str(), wide.size() + 1);
      GlobalUnlock(memory);
      // Once this succeeds the system owns the block, so it is freed here only on failure.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

std::string ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboardSoon(owner)) return {};
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Copies up to the first null, before the clipboard closes: the handle stays the clipboard's
      // and is not freed here.
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return Utf8(text);
}

}  // namespace nimbrel::win32

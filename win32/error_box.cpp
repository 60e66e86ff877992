#include "win32/error_box.h"

#include <vector>

namespace nimbrel::win32 {

namespace {

struct Disabled {
  HWND owner;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableWindow(HWND window, LPARAM context) {
  auto& disabled = *reinterpret_cast<Disabled*>(context);
  // The box disables its owner itself.
  if (window != disabled.owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabled.windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

void ShowErrorBox(HWND owner, const std::string& title, const std::string& text) noexcept {
  ReleaseCapture();
  const HWND active = GetActiveWindow();
  Disabled disabled{owner, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled));

  MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);

  for (HWND window : disabled.windows) EnableWindow(window, TRUE);
  // The keyboard goes back to the window that had it: closing the box
  // activated its owner, which shows nothing.
  if (active && IsWindow(active)) SetActiveWindow(active);
}

}  // namespace nimbrel::win32

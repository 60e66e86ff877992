#pragma once
// The window procedure of a window that belongs to an object of the program
// (the form, the application's window): the object is CreateWindowEx's last
// argument, and from WM_NCCREATE on every message of the window goes to its
// Dispatch. An error that escapes Dispatch cannot unwind through the
// system's code that called the procedure: the object's HoldError hands it to
// the message loop, which shows it in the error box. The object's class names
// WindowProcedure<itself> its friend and has:
//   void Attach(HWND window);  // the window is being made
//   LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
//   void HoldError(std::exception_ptr error) noexcept;
// `Wide`: the window's class was registered with RegisterClassExW.

#include <windows.h>

#include <exception>

namespace nimbrel::win32 {

template <typename Window, bool Wide>
struct WindowProcedure {
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      // lpCreateParams lies at the same place in CREATESTRUCTA and CREATESTRUCTW.
      auto* owner = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
      owner->Attach(window);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!owner) {
      return Wide ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
    }
    try {
      return owner->Dispatch(message, wParam, lParam);
    } catch (...) {
      owner->HoldError(std::current_exception());
      return 0;
    }
  }
};

}  // namespace nimbrel::win32

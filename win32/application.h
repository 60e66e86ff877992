#pragma once
// The application: the program as a whole, apart from its one form. It
// records the module whose resources the program uses, knows the program's
// title, and keeps a window of its own, of no size, that owns the form and
// stands for the program on the task bar (a button titled with the title and
// wearing the MAINICON); the task bar's Close closes the form. It runs the
// message loop until the form is gone.
//
// The face shows the errors of what it runs itself. Anything else that
// escapes a window procedure cannot unwind through the system's code that
// called it: the window procedure catches it and hands it here (HoldError),
// and the message loop shows it in the error box as soon as DispatchMessage
// has returned, and the program goes on.

#include <windows.h>

#include <exception>
#include <string>

namespace nimbrel::win32 {

class Application {
 public:
  // `module`: GetModuleHandleA(nullptr), whose resources are the program's.
  explicit Application(HINSTANCE module);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  HINSTANCE Module() const { return module_; }
  const std::string& Title() const { return title_; }
  // The application's window: the form's owner and the error box's.
  HWND Handle() const { return handle_; }

  // Takes the title from the program file's name and makes the
  // application's window with the MAINICON. Throws std::runtime_error when
  // the window cannot be made.
  void Initialize();

  // Shows `form` and the task bar button, then dispatches messages until
  // the form is destroyed; returns the exit code (0).
  int Run(HWND form);

  // For window procedures: keeps an error that escaped a handler until the
  // message loop takes it (the first one, should more come before).
  void HoldError(std::exception_ptr error) noexcept;

  // Shows the held error, if any, in the error box: for the message loop.
  // It sets the floating-point control word again first.
  void ShowHeldError() noexcept;

 private:
  template <typename Window, bool Wide>
  friend struct WindowProcedure;
  void Attach(HWND window);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  bool FormTakesInput() const;

  HINSTANCE module_;
  std::string title_;
  HWND handle_ = nullptr;
  HWND form_ = nullptr;
  std::exception_ptr held_;
};

}  // namespace nimbrel::win32

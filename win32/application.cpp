#include "win32/application.h"

#include <stdexcept>
#include <utility>

#include "face/face.h"
#include "face/layout.h"
#include "win32/app_title.h"
#include "win32/error_box.h"
#include "win32/float_control.h"
#include "win32/window_procedure.h"

namespace nimbrel::win32 {

namespace {

constexpr const char* kClassName = "NimbrelApplication";

}  // namespace

Application::Application(HINSTANCE module) : module_(module) {}

Application::~Application() {
  if (handle_) {
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

void Application::Initialize() {
  title_ = ThisApplicationTitle();

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedure<Application, false>::Procedure;
  windowClass.hInstance = module_;
  windowClass.hIcon = LoadIconA(module_, "MAINICON");
  windowClass.hIconSm = static_cast<HICON>(LoadImageA(module_, "MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("the application's window class could not be registered");
  }
  // No size, at the form's corner: nothing of it shows, and it lies on the
  // form's screen, where the error box then appears. The system menu and the
  // minimize box give the task bar button its Close and Minimize.
  handle_ = CreateWindowExA(0, kClassName, title_.c_str(), WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, face::kFormLeft,
                            face::kFormTop, 0, 0, nullptr, nullptr, module_, this);
  if (!handle_) throw std::runtime_error("the application's window could not be made");
}

int Application::Run(HWND form) {
  form_ = form;
  ShowWindow(handle_, SW_SHOWNA);  // its task bar button
  ShowWindow(form_, SW_SHOWNORMAL);
  UpdateWindow(form_);

  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) break;  // WM_QUIT: the form is gone
    if (got == -1) return 1;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    ShowHeldError();
  }
  form_ = nullptr;
  return static_cast<int>(message.wParam);
}

void Application::HoldError(std::exception_ptr error) noexcept {
  if (!held_) held_ = std::move(error);
}

void Application::ShowHeldError() noexcept {
  if (!held_) return;
  const std::exception_ptr error = std::exchange(held_, nullptr);
  // A floating-point error may have left the control word changed.
  SetFloatingPointControl();
  ShowErrorBox(handle_, title_, face::ErrorBoxTextOf(error));
}

bool Application::FormTakesInput() const { return form_ && IsWindowVisible(form_) && IsWindowEnabled(form_); }

void Application::Attach(HWND window) { handle_ = window; }

LRESULT Application::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The task bar's Close: the program ends as the form closes.
      if (form_) SendMessageW(form_, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          if (form_) ShowWindow(form_, SW_HIDE);
          break;
        case SC_RESTORE: {
          const LRESULT result = DefWindowProcA(handle_, message, wParam, lParam);
          if (form_) {
            ShowWindow(form_, SW_SHOW);
            SetActiveWindow(form_);
          }
          return result;
        }
        default:
          break;
      }
      break;
    case WM_SETFOCUS:
      // Activated from the task bar: the keyboard belongs to the form.
      if (FormTakesInput()) SetFocus(form_);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(handle_, message, wParam, lParam);
}

}  // namespace nimbrel::win32

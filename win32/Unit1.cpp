#include "win32/Unit1.h"

#include <windowsx.h>

#include <stdexcept>
#include <utility>

#include "face/rules.h"
#include "face/version.h"
#include "sound/clip_player.h"
#include "sound/winmm_output.h"
#include "win32/application.h"
#include "win32/clipboard.h"
#include "win32/error_box.h"
#include "win32/float_control.h"
#include "win32/user_locale.h"
#include "win32/window_procedure.h"

namespace nimbrel::win32 {

namespace {

constexpr const wchar_t* kClassName = L"TForm1";

// PopupMenu1's command ids: an item's place in face::kMenu, plus one (0 is
// no choice).
constexpr UINT CommandOf(std::size_t item) { return static_cast<UINT>(item + 1); }

HBRUSH FormBrush() {
  static const HBRUSH brush =
      CreateSolidBrush(RGB(face::kFormColor.red, face::kFormColor.green, face::kFormColor.blue));
  return brush;
}

bool Pressed(int key) { return GetKeyState(key) < 0; }

face::Modifiers HeldModifiers() { return {Pressed(VK_SHIFT), Pressed(VK_CONTROL), Pressed(VK_MENU)}; }

// The system's DPI: the primary screen's when the program started.
int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : FaceScale::kFaceDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

// The DPI of the screen a window is on. Per-monitor DPI came with Windows 10
// (1607): looked up, not imported, so the program still starts on older
// systems, which have one DPI for every screen.
int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
  return dpi != 0 ? static_cast<int>(dpi) : SystemDpi();
}

}  // namespace

TForm1::TForm1(Application& application, std::unique_ptr<ClipOutput> clipOutput)
    : application_(application),
      clipPlayer_(std::make_unique<ClipPlayer>(ModuleClips(application.Module()),
                                               clipOutput ? std::move(clipOutput) : std::make_unique<WinmmOutput>())),
      scale_(SystemDpi()),
      fonts_(LoadFaceFonts(application.Module(), scale_)),
      picture_(application.Module(), scale_),
      rightToLeft_(RightToLeftLocale()),
      measuring_(CreateCompatibleDC(nullptr)) {
  if (!measuring_) throw std::runtime_error("no device context to measure the labels with");
  MakePopupMenu1();
  face_ = std::make_unique<face::Face>(*this, rightToLeft_, SpokenLanguage());
  face_->SetDecimalSeparator(LocaleSeparator());
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  MakeWindow();
  access_ = std::make_unique<FaceAccess>(handle_, *face_, scale_);
}

TForm1::~TForm1() {
  access_.reset();
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  if (popupMenu1_) DestroyMenu(popupMenu1_);
  DeleteDC(measuring_);
}

void TForm1::MakePopupMenu1() {
  popupMenu1_ = CreatePopupMenu();
  if (!popupMenu1_) throw std::runtime_error("the context menu could not be made");
  for (std::size_t i = 0; i < face::kMenu.size(); ++i) {
    const face::MenuItem& item = face::kMenu[i];
    const std::wstring caption = Wide(item.caption);
    const BOOL added = item.command.kind == face::CommandKind::None
                           ? AppendMenuW(popupMenu1_, MF_SEPARATOR, 0, nullptr)
                           : AppendMenuW(popupMenu1_, MF_STRING, CommandOf(i), caption.c_str());
    if (!added) throw std::runtime_error("the context menu could not be made");
    if (item.check == face::MenuCheck::Radio) {
      // The paces, how numbers are read, the voice: checked with a dot, as
      // one of a group.
      MENUITEMINFOW radio{};
      radio.cbSize = sizeof radio;
      radio.fMask = MIIM_FTYPE;
      radio.fType = MFT_STRING | MFT_RADIOCHECK;
      SetMenuItemInfoW(popupMenu1_, CommandOf(i), FALSE, &radio);
    }
  }
}

void TForm1::MakeWindow() {
  const HINSTANCE module = application_.Module();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;  // a double click is told as such
  windowClass.lpfnWndProc = WindowProcedure<TForm1, true>::Procedure;
  windowClass.hInstance = module;
  windowClass.hCursor = nullptr;  // chosen per control (WM_SETCURSOR)
  windowClass.hbrBackground = FormBrush();
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("the window class TForm1 could not be registered");
  }
  // No caption and no frame: the face is painted for this one size, and the
  // user can neither move nor resize the window.
  const RECT place = StartingRect();
  const std::wstring text = Wide(face::kWindowText);
  CreateWindowExW(0, kClassName, text.c_str(), WS_POPUP | WS_CLIPSIBLINGS, place.left, place.top,
                  place.right - place.left, place.bottom - place.top, application_.Handle(), nullptr, module, this);
  if (!handle_) throw std::runtime_error("the window Form1 could not be made");
  // The window was made at the system's scale; the screen it is on may have
  // another.
  if (const int dpi = WindowDpi(handle_); dpi != scale_.Dpi()) {
    SetScale(FaceScale(dpi));
    const RECT scaled = StartingRect();
    SetWindowPos(handle_, nullptr, scaled.left, scaled.top, scaled.right - scaled.left, scaled.bottom - scaled.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (HANDLE icon = LoadImageW(module, L"WINDOWICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                               GetSystemMetrics(SM_CYICON), LR_SHARED)) {
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  }
}

RECT TForm1::StartingRect() const {
  // Always at the same place, scaled as the face is; on a work area too small
  // for it there it starts wholly on the work area instead.
  face::Point place{scale_.ToScreen(face::kFormLeft), scale_.ToScreen(face::kFormTop)};
  const face::Size size{scale_.ToScreen(face::kFaceWidth), scale_.ToScreen(face::kFaceHeight)};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoW(MonitorFromPoint(POINT{place.x, place.y}, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    const RECT& work = monitor.rcWork;
    place = face::PlaceOnScreen(place, size, {work.left, work.top, work.right - work.left, work.bottom - work.top});
  }
  return {place.x, place.y, place.x + size.width, place.y + size.height};
}

void TForm1::SetScale(FaceScale scale) {
  FaceFonts fonts = LoadFaceFonts(application_.Module(), scale);
  FacePicture picture(application_.Module(), scale);
  fonts_ = std::move(fonts);
  picture_ = std::move(picture);
  scale_ = scale;
}

void TForm1::ShowLabel(std::size_t control, std::string_view caption, const face::Box& bounds) {
  const std::size_t label = face::LabelNumber(control);
  const face::Box before = std::exchange(labelBounds_[label], bounds);
  if (caption == captions_[label] && before == bounds) return;
  const bool shown = caption != captions_[label];
  captions_[label] = caption;
  if (!handle_) return;
  if (control == face::kDisplay && shown && access_) access_->DisplayChanged();
  // The old place and the new: the label may have shrunk.
  const RECT old = scale_.ToScreen(before);
  const RECT now = scale_.ToScreen(bounds);
  RECT changed;
  UnionRect(&changed, &old, &now);
  InvalidateRect(handle_, &changed, FALSE);
}

face::Size TForm1::MeasureText(std::size_t control, std::string_view text) {
  // Measured in the screen's pixels, told in face units that cover them.
  const face::Size measured =
      MeasureLabelText(measuring_, fonts_, control, Wide(text), face::ReadsRightToLeft(control, rightToLeft_));
  return {scale_.ToFaceCeil(measured.width), scale_.ToFaceCeil(measured.height)};
}

void TForm1::PlayClip(ClipId clip) { clipPlayer_->PlayClip(clip); }

void TForm1::PlayClips(const std::vector<ClipId>& clips, int gapMs) { clipPlayer_->PlayClips(clips, gapMs); }

void TForm1::Announce(std::string_view text) {
  if (access_) access_->Announce(text);
}

void TForm1::ShowFocus(std::size_t control) {
  if (access_) access_->FocusMoved(control);
}

void TForm1::ShowErrorBox(const std::string& text) {
  // A floating-point error may have left the control word changed: it is
  // made the program's again.
  SetFloatingPointControl();
  win32::ShowErrorBox(application_.Handle(), application_.Title(), text);
}

std::optional<std::size_t> TForm1::OpenMenu(std::optional<face::Point> screen, const face::Box& focused,
                                            const face::MenuChecks& checks) {
  for (std::size_t i = 0; i < face::kMenu.size(); ++i) {
    if (face::kMenu[i].Checkable()) {
      CheckMenuItem(popupMenu1_, CommandOf(i), MF_BYCOMMAND | (checks[i] ? MF_CHECKED : MF_UNCHECKED));
    }
  }
  POINT at{0, 0};
  if (screen) {
    at = {screen->x, screen->y};
  } else {
    // The keyboard's request: just below the control in focus.
    const RECT box = scale_.ToScreen(focused);
    at = {box.left, box.bottom};
    ClientToScreen(handle_, &at);
  }
  // With TPM_RETURNCMD the menu has closed when TrackPopupMenu returns.
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      popupMenu1_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, handle_, nullptr));
  DropClosingClick();
  for (std::size_t i = 0; i < face::kMenu.size(); ++i) {
    if (chosen == CommandOf(i)) return i;
  }
  return std::nullopt;
}

void TForm1::BeginWindowMove(face::Point) {
  // Windows' own move, as by a title bar: it follows the pointer in a loop of
  // its own until the button comes up, and leaves the window where it was
  // if the pointer did not move.
  POINT cursor{};
  GetCursorPos(&cursor);
  ReleaseCapture();
  SendMessageW(handle_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(cursor.x, cursor.y));
}

void TForm1::Close() {
  if (handle_) SendMessageW(handle_, WM_CLOSE, 0, 0);
}

void TForm1::SetClipboardText(const std::string& text) { win32::SetClipboardText(handle_, text); }

std::string TForm1::ClipboardText() { return win32::ClipboardText(handle_); }

void TForm1::FollowLocaleChange() {
  // The user's locale as it is now becomes the thread's, whose separator the
  // face then takes.
  SetThreadLocale(LOCALE_USER_DEFAULT);
  face_->SetDecimalSeparator(LocaleSeparator());
}

void TForm1::DropClosingClick() {
  // A click elsewhere closes the menu and is left in the queue; it must not
  // press a key as well. Its press is taken away, and its release when it
  // comes later.
  MSG pending;
  while (PeekMessageW(&pending, handle_, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    switch (pending.message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        dropLeftUp_ = true;
        break;
      case WM_LBUTTONUP:
        dropLeftUp_ = false;
        break;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
        dropRightUp_ = true;
        break;
      case WM_RBUTTONUP:
        dropRightUp_ = false;
        break;
      default:
        break;
    }
  }
}

void TForm1::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle_, &paint);
  // Painted off the screen and then copied in one go: no flicker.
  HDC memory = CreateCompatibleDC(dc);
  const int width = scale_.ToScreen(face::kFaceWidth), height = scale_.ToScreen(face::kFaceHeight);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    PaintFace(memory, picture_, fonts_, captions_[face::LabelNumber(face::kDisplay)], rightToLeft_);
    if (access_) access_->PaintMark(memory);
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
  } else {
    PaintFace(dc, picture_, fonts_, captions_[face::LabelNumber(face::kDisplay)], rightToLeft_);
    if (access_) access_->PaintMark(dc);
  }
  if (memory) DeleteDC(memory);
  EndPaint(handle_, &paint);
}

bool TForm1::SetCursorFor(POINT client) const {
  const std::optional<std::size_t> control = face_->ControlAt(scale_.ToFace(client));
  const bool hand = control && face::kStoredOrder[*control].handCursor;
  SetCursor(LoadCursor(nullptr, hand ? IDC_HAND : IDC_ARROW));
  return true;
}

bool TForm1::KeyDown(WPARAM key) {
  // The keys that type no character of their own, and the shortcuts; the
  // Menu key and Shift+F10 come as WM_CONTEXTMENU.
  switch (key) {
    case VK_RETURN:
      return face_->KeyNamed(face::NamedKey::Enter, HeldModifiers());
    case VK_ESCAPE:
      return face_->KeyNamed(face::NamedKey::Escape, HeldModifiers());
    case VK_DELETE:
      return face_->KeyNamed(face::NamedKey::Delete, HeldModifiers());
    case VK_BACK:
      return face_->KeyNamed(face::NamedKey::Backspace, HeldModifiers());
    case VK_INSERT:
      return face_->KeyNamed(face::NamedKey::Insert, HeldModifiers());
    case 'C':
      return face_->KeyNamed(face::NamedKey::C, HeldModifiers());
    case 'V':
      return face_->KeyNamed(face::NamedKey::V, HeldModifiers());
    case VK_TAB:
      return face_->KeyNamed(face::NamedKey::Tab, HeldModifiers());
    case VK_SPACE:
      return face_->KeyNamed(face::NamedKey::Space, HeldModifiers());
    default:
      return false;
  }
}

void TForm1::Attach(HWND window) { handle_ = window; }

void TForm1::HoldError(std::exception_ptr error) noexcept {
  // Nothing the face runs gets here (it shows its own errors); anything
  // else is handed to the message loop, which shows it in the error box.
  application_.HoldError(std::move(error));
}

LRESULT TForm1::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const face::Point faceAt = scale_.ToFace(at);  // for a mouse message: in client coordinates
  // While the error box is open the window takes no input, not even keys
  // typed before it opened, which its own loop would still hand over.
  const bool input = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                     (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE);
  if (input && !IsWindowEnabled(handle_)) return 0;
  if (LRESULT result = 0; access_ && access_->Handle(message, wParam, lParam, result)) return result;
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    FollowLocaleChange();
    return 0;
  }
  switch (message) {
    case WM_SETTINGCHANGE:  // WM_WININICHANGE
      FollowLocaleChange();
      break;
    case WM_ERASEBKGND:
      return 1;  // the face is painted whole, grey included
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(handle_, &cursor);
        return SetCursorFor(cursor);
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      dropLeftUp_ = false;
      face_->PointerDown(faceAt, message == WM_LBUTTONDBLCLK);
      // The control under the press keeps every mouse event until the release.
      if (face_->Pressed()) SetCapture(handle_);
      return 0;
    case WM_LBUTTONUP:
      // Letting go of the capture here is no cancel: the release decides.
      releasingCapture_ = true;
      if (GetCapture() == handle_) ReleaseCapture();
      releasingCapture_ = false;
      if (std::exchange(dropLeftUp_, false)) {
        face_->PointerCancel();
        return 0;
      }
      face_->PointerUp(faceAt);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press is over without a click.
      if (!releasingCapture_ && reinterpret_cast<HWND>(lParam) != handle_) face_->PointerCancel();
      return 0;
    case WM_RBUTTONDOWN:
      dropRightUp_ = false;
      return 0;
    case WM_RBUTTONUP: {
      // The right button's release opens the menu, wherever it is; it never
      // presses a key.
      if (std::exchange(dropRightUp_, false)) return 0;
      POINT screen = at;
      ClientToScreen(handle_, &screen);
      face_->OpenMenu(face::Point{screen.x, screen.y});
      return 0;
    }
    case WM_CONTEXTMENU:
      // The keyboard's request (the Menu key, Shift+F10); the mouse's comes
      // as the release above.
      if (at.x == -1 && at.y == -1) face_->OpenMenu(std::nullopt);
      return 0;
    case WM_KEYDOWN:
      if (KeyDown(wParam)) return 0;
      break;
    case WM_CHAR:
      // The character as the keyboard layout made it: Ctrl's shortcuts come
      // as control characters, which type nothing.
      if (face_->CharacterTyped(static_cast<char32_t>(wParam), {})) return 0;
      break;
    case WM_DPICHANGED: {
      // Moved to a screen of another scale, or its scale changed: the face is
      // laid out for it where the system suggests, at its own size for the
      // scale (the suggestion's, rounded otherwise, could leave a strip
      // unpainted).
      SetScale(FaceScale(LOWORD(wParam)));
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(handle_, nullptr, suggested.left, suggested.top, scale_.ToScreen(face::kFaceWidth),
                   scale_.ToScreen(face::kFaceHeight), SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(handle_, nullptr, FALSE);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND window = std::exchange(handle_, nullptr);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      face_->PointerCancel();
      if (access_) access_->Disconnect();
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

}  // namespace nimbrel::win32

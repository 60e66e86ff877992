#include "win32/Unit1.h"

#include <windowsx.h>

#include <cwchar>
#include <stdexcept>
#include <utility>

#include "win32/application.h"

namespace nimbrel::win32 {

namespace {

constexpr const wchar_t* kClassName = L"TForm1";
constexpr UINT kAbout1Command = 1;
constexpr UINT kClose1Command = 2;

// The window's own grey, behind the picture.
HBRUSH FormBrush() {
  static const HBRUSH brush = CreateSolidBrush(RGB(128, 128, 128));
  return brush;
}

bool Pressed(int key) { return GetKeyState(key) < 0; }

}  // namespace

TForm1::TForm1(Application& application, ClipSink clipSink)
    : application_(application),
      clipSink_(std::move(clipSink)),
      fonts_(LoadFaceFonts(application.Module())),
      rightToLeft_(RightToLeftLocale()),
      measuring_(CreateCompatibleDC(nullptr)),
      About1_(kAbout1Command),
      Close1_(kClose1Command) {
  if (!measuring_) throw std::runtime_error("no device context to measure the labels with");
  MakeControls();
  WireHandlers();
  MakePopupMenu1();
  MakeWindow();
  FormCreate(nullptr);
}

TForm1::~TForm1() {
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  if (popupMenu1_) DestroyMenu(popupMenu1_);
  DeleteDC(measuring_);
}

template <class Control>
Control& TForm1::ControlOf(std::size_t index) const {
  auto* control = dynamic_cast<Control*>(controls_.at(index).get());
  if (!control) {
    throw std::logic_error("the stored control " + std::string(kStoredOrder[index].name) + " is not of the kind wired");
  }
  return *control;
}

void TForm1::MakeControls() {
  // controls_[i] is kStoredOrder[i].
  std::size_t label = 0;
  for (const StoredControl& stored : kStoredOrder) {
    if (stored.kind == ControlKind::Label) {
      auto control = std::make_unique<TLabel>(stored, label++);
      control->AdjustBounds(measuring_, fonts_, rightToLeft_);
      controls_.push_back(std::move(control));
    } else {
      controls_.push_back(std::make_unique<TImage>(stored));
    }
  }
  label1_ = &ControlOf<TLabel>(StoredIndex("Label1"));
  for (std::size_t i = 0; i < kKeypad.size(); ++i) {
    hotspots_[i] = &ControlOf<TImage>(kKeypadHotspots[i]);
  }
}

void TForm1::WireHandlers() {
  // Names are looked up while compiling (StoredIndex): a misspelt one does
  // not build.
  const auto wire = [this](std::size_t index, void (TForm1::*handler)(TObject*)) {
    TImage* image = &ControlOf<TImage>(index);
    image->OnClick = [this, image, handler] { (this->*handler)(image); };
  };
  wire(StoredIndex("Image2"), &TForm1::Image2Click);
  wire(StoredIndex("Image4"), &TForm1::Image4Click);
  wire(StoredIndex("Image5"), &TForm1::Image5Click);
  wire(StoredIndex("Image6"), &TForm1::Image6Click);
  wire(StoredIndex("Image27"), &TForm1::Image27Click);
  wire(StoredIndex("Image28"), &TForm1::Image28Click);
  wire(StoredIndex("Image29"), &TForm1::Image29Click);
  wire(StoredIndex("Image30"), &TForm1::Image30Click);
  wire(StoredIndex("Image31"), &TForm1::Image31Click);
  wire(StoredIndex("Image32"), &TForm1::Image32Click);
  wire(StoredIndex("Image33"), &TForm1::Image33Click);
  wire(StoredIndex("Image34"), &TForm1::Image34Click);
  wire(StoredIndex("Image35"), &TForm1::Image35Click);
  wire(StoredIndex("Image36"), &TForm1::Image36Click);
  wire(StoredIndex("Image37"), &TForm1::Image37Click);
  wire(StoredIndex("Image38"), &TForm1::Image38Click);
  wire(StoredIndex("Image1"), &TForm1::Image1Click);
  wire(StoredIndex("Image19"), &TForm1::Image19Click);
}

void TForm1::MakePopupMenu1() {
  popupMenu1_ = CreatePopupMenu();
  if (!popupMenu1_ || !AppendMenuW(popupMenu1_, MF_STRING, kAbout1Command, kAbout1Caption) ||
      !AppendMenuW(popupMenu1_, MF_SEPARATOR, 0, nullptr) ||
      !AppendMenuW(popupMenu1_, MF_STRING, kClose1Command, kClose1Caption)) {
    throw std::runtime_error("the context menu could not be made");
  }
}

void TForm1::MakeWindow() {
  const HINSTANCE module = application_.Module();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;  // a double click is told as such
  windowClass.lpfnWndProc = WndProc;
  windowClass.hInstance = module;
  windowClass.hCursor = nullptr;  // chosen per control (WM_SETCURSOR)
  windowClass.hbrBackground = FormBrush();
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error("the window class TForm1 could not be registered");
  }
  // No caption and no frame: the face is painted for this one size, and the
  // user can neither move nor resize the window.
  CreateWindowExW(0, kClassName, kFormCaption, WS_POPUP | WS_CLIPSIBLINGS, kFormLeft, kFormTop, kFaceWidth, kFaceHeight,
                  application_.Handle(), nullptr, module, this);
  if (!handle_) throw std::runtime_error("the window Form1 could not be made");
  if (HANDLE icon = LoadImageW(module, L"WINDOWICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                               GetSystemMetrics(SM_CYICON), LR_SHARED)) {
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  }
}

TControl* TForm1::FindControl(std::string_view name) const {
  for (const auto& control : controls_) {
    if (control->Name() == name) return control.get();
  }
  return nullptr;
}

void TForm1::PlayClip(ClipId clip) {
  if (clipSink_) {
    clipSink_(clip);
    return;
  }
  // Asynchronous: the newest clip cuts the one playing. Without a sound
  // device the calculator works silently.
  if (IsClipId(clip)) PlaySoundA(MAKEINTRESOURCEA(clip), application_.Module(), SND_RESOURCE | SND_ASYNC);
}

void TForm1::ShowDisplay(const std::string& text) {
  display_ = text;
  RECT changed = label1_->SetCaption(DisplayCaption(text), measuring_, fonts_, rightToLeft_);
  if (handle_ && !IsRectEmpty(&changed)) InvalidateRect(handle_, &changed, FALSE);
}

void TForm1::Press(const KeyRow& key) { PressKey(key, calculator_, *this); }

void TForm1::FormCreate(TObject*) {}
void TForm1::Image2Click(TObject*) { Press(KeyAt("Image2")); }
void TForm1::Image4Click(TObject*) { Press(KeyAt("Image4")); }
void TForm1::Image5Click(TObject*) { Press(KeyAt("Image5")); }
void TForm1::Image6Click(TObject*) { Press(KeyAt("Image6")); }
void TForm1::Image27Click(TObject*) { Press(KeyAt("Image27")); }
void TForm1::Image28Click(TObject*) { Press(KeyAt("Image28")); }
void TForm1::Image29Click(TObject*) { Press(KeyAt("Image29")); }
void TForm1::Image30Click(TObject*) { Press(KeyAt("Image30")); }
void TForm1::Image31Click(TObject*) { Press(KeyAt("Image31")); }
void TForm1::Image32Click(TObject*) { Press(KeyAt("Image32")); }
void TForm1::Image33Click(TObject*) { Press(KeyAt("Image33")); }
void TForm1::Image34Click(TObject*) { Press(KeyAt("Image34")); }
void TForm1::Image35Click(TObject*) { Press(KeyAt("Image35")); }
void TForm1::Image36Click(TObject*) { Press(KeyAt("Image36")); }
void TForm1::Image37Click(TObject*) { Press(KeyAt("Image37")); }
void TForm1::Image38Click(TObject*) { Press(KeyAt("Image38")); }
void TForm1::Image1Click(TObject*) { PlayClip(kGreetingClip); }
void TForm1::About1Click(TObject*) { PlayClip(kGreetingClip); }
void TForm1::Image19Click(TObject*) { Close(); }
void TForm1::Close1Click(TObject*) { Close(); }

void TForm1::Close() {
  if (handle_) SendMessageW(handle_, WM_CLOSE, 0, 0);
}

void TForm1::PopupAt(POINT screen) {
  // With TPM_RETURNCMD the menu has closed when TrackPopupMenu returns, so
  // the handler runs after it.
  const UINT chosen =
      static_cast<UINT>(TrackPopupMenu(popupMenu1_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                       screen.x, screen.y, 0, handle_, nullptr));
  DropClosingClick();
  if (chosen == About1_.Command) {
    About1Click(&About1_);
  } else if (chosen == Close1_.Command) {
    Close1Click(&Close1_);
  }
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

bool TForm1::TypeKey(char typed) {
  const KeyRow* key = FindKeyByTyped(typed);
  if (!key) return false;
  hotspots_[static_cast<std::size_t>(key - kKeypad.data())]->Click();
  return true;
}

TControl* TForm1::ControlAt(POINT client) const {
  for (auto control = controls_.rbegin(); control != controls_.rend(); ++control) {
    if ((*control)->Contains(client)) return control->get();
  }
  return nullptr;
}

void TForm1::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(handle_, &paint);
  // Painted off the screen and then copied in one go: no flicker.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, kFaceWidth, kFaceHeight) : nullptr;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    PaintFace(memory, application_.Module(), fonts_, display_, rightToLeft_);
    const RECT& r = paint.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
  } else {
    PaintFace(dc, application_.Module(), fonts_, display_, rightToLeft_);
  }
  if (memory) DeleteDC(memory);
  EndPaint(handle_, &paint);
}

void TForm1::LeftButtonDown(POINT client, bool doubleClick) {
  dropLeftUp_ = false;
  TControl* control = ControlAt(client);
  if (!control) return;
  // The control under the press keeps every mouse event until the release.
  SetCapture(handle_);
  pressed_ = control;
  control->MouseDown(doubleClick);
}

void TForm1::LeftButtonUp(POINT client) {
  TControl* control = std::exchange(pressed_, nullptr);
  if (GetCapture() == handle_) ReleaseCapture();
  if (std::exchange(dropLeftUp_, false)) return;
  if (control) control->MouseUp(client);
}

bool TForm1::SetCursorFor(POINT client) const {
  const TControl* control = ControlAt(client);
  SetCursor(LoadCursor(nullptr, control && control->HandCursor() ? IDC_HAND : IDC_ARROW));
  return true;
}

bool TForm1::KeyDown(WPARAM key) {
  const bool control = Pressed(VK_CONTROL), shift = Pressed(VK_SHIFT), alt = Pressed(VK_MENU);
  switch (key) {
    // The keys that type no character of their own.
    case VK_RETURN:
      TypeKey(kTypedEnter);
      return true;
    case VK_ESCAPE:
      TypeKey(kTypedEscape);
      return true;
    case VK_DELETE:
      TypeKey(kTypedDelete);
      return true;
    case 'C':
      if (!control || shift || alt) return false;
      CopyDisplay();
      return true;
    case 'V':
      if (!control || shift || alt) return false;
      PasteKeys();
      return true;
    case VK_INSERT:
      if (control && !shift && !alt) {
        CopyDisplay();
        return true;
      }
      if (shift && !control && !alt) {
        PasteKeys();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool TForm1::Character(WPARAM character) {
  // Shift and the keypad may change the character; control characters
  // (Enter, Escape, the Ctrl shortcuts) are not typed keys here. Held down,
  // a key repeats as repeated clicks would.
  if (character <= L' ' || character >= 0x7F) return false;
  return TypeKey(static_cast<char>(character));
}

void TForm1::CopyDisplay() {
  if (!OpenClipboard(handle_)) return;  // another program holds it
  EmptyClipboard();
  const std::wstring& text = label1_->Caption();
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
    if (auto* copy = static_cast<wchar_t*>(GlobalLock(memory))) {
      std::wmemcpy(copy, text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void TForm1::PasteKeys() {
  std::wstring text;
  if (!OpenClipboard(handle_)) return;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  // Only what a user could type on the keypad reaches the calculator, and
  // only through its keys; a key that fails ends the paste with its box.
  for (const wchar_t c : text) {
    const KeyRow* key = c > L' ' && c < 0x7F ? FindKeyByTyped(static_cast<char>(c)) : nullptr;
    if (!key || key->kind == KeyKind::Clear) continue;
    TypeKey(static_cast<char>(c));
  }
}

LRESULT CALLBACK TForm1::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  try {
    return form->Dispatch(message, wParam, lParam);
  } catch (...) {
    // Handed to the message loop, which shows the error box.
    form->application_.HoldError(std::current_exception());
    return 0;
  }
}

LRESULT TForm1::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // While the error box is open the window takes no input, not even keys
  // typed before it opened, which its own loop would still hand over.
  const bool input = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                     (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE);
  if (input && !IsWindowEnabled(handle_)) return 0;
  switch (message) {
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
      LeftButtonDown(at, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      LeftButtonDown(at, true);
      return 0;
    case WM_LBUTTONUP:
      LeftButtonUp(at);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press is over without a click.
      if (reinterpret_cast<HWND>(lParam) != handle_ && pressed_) std::exchange(pressed_, nullptr)->CancelPress();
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
      PopupAt(screen);
      return 0;
    }
    case WM_CONTEXTMENU:
      // The keyboard's request (the Menu key, Shift+F10) opens it at the
      // window's corner; the mouse's comes as the release above.
      if (at.x == -1 && at.y == -1) {
        POINT corner{0, 0};
        ClientToScreen(handle_, &corner);
        PopupAt(corner);
      }
      return 0;
    case WM_KEYDOWN:
      if (KeyDown(wParam)) return 0;
      break;
    case WM_CHAR:
      if (Character(wParam)) return 0;
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND window = std::exchange(handle_, nullptr);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      pressed_ = nullptr;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

}  // namespace nimbrel::win32

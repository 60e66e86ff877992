/*
 * Presents the painted face to screen readers as one IAccessible client whose children are simple
 * elements numbered in face::kScreenReaderOrder. The window offers its messages to FaceAccess
 * before its own switch; WM_GETOBJECT makes the COM object on first demand, and the object works
 * out its answers from the Face at each call. A default action travels back to the window as a
 * posted message instead of running inside the COM call. FaceAccess also keeps the focus mark and
 * sends the accessibility events. Disconnect cuts the object off from the window, because a reader
 * may hold it longer than the window lives.
 */
#include "win32/accessibility.h"

#include <oleacc.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "face/accessible.h"
#include "win32/com_object.h"
#include "win32/face_paint.h"

namespace nimbrel::win32 {

namespace {

// A press queued by accDoDefaultAction: wParam is the control.
constexpr UINT kPressMessage = WM_APP + 1;

// VariantInit's: a VARIANT holding nothing.
void Empty(VARIANT* variant) { *variant = VARIANT{}; }

// Child ids run from 1 to this count, since 0 is CHILDID_SELF, the client.
constexpr LONG kChildCount = static_cast<LONG>(face::kScreenReaderOrder.size());

// The reverse of ControlOf: the place in the reading order plus one, so the first entry is child
// 1. A control that is not in the order gives CHILDID_SELF, and an event or answer then names the
// whole client.
LONG ChildIdOf(std::size_t control) {
  for (std::size_t i = 0; i < face::kScreenReaderOrder.size(); ++i) {
    if (face::kScreenReaderOrder[i] == control) return static_cast<LONG>(i + 1);
  }
  return CHILDID_SELF;
}

// `control` must be a valid index into kStoredOrder.
bool Presses(std::size_t control) { return face::kStoredOrder[control].command.kind != face::CommandKind::None; }

// The control a child id stands for; nothing for the client itself or an id
// out of range.
std::optional<std::size_t> ControlOf(const VARIANT& child) {
  // The type is tested first because lVal holds the id only in a VT_I4. Child 1 gives entry 0 of
  // the order; 0 and kChildCount + 1 give nothing.
  if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > kChildCount) return std::nullopt;
  return face::kScreenReaderOrder[static_cast<std::size_t>(child.lVal - 1)];
}

// Tells the client's own id from a bad one; ControlOf gives nothing for both.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

void SetChild(VARIANT* out, LONG child) {
  out->vt = VT_I4;
  out->lVal = child;
}

// The caller owns the string and frees it, as with any BSTR handed out by COM.
HRESULT Text(BSTR* out, std::string_view utf8) {
  const std::wstring wide = Wide(utf8);
  *out = NewString(wide.data(), wide.size());
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Whole-number division: a box at x 10 with width 5 has its centre at 12.
POINT CenterOf(const face::Box& box) { return {box.x + box.width / 2, box.y + box.height / 2}; }

}  // namespace

// The client of the face window, to a screen reader. It lives as long as
// anyone holds it; once the window is gone (Detach) every call answers that
// the object is no longer there.
class FaceAccessible final : public ComObject<IAccessible, IDispatch> {
 public:
  explicit FaceAccessible(FaceAccess& access) : access_(&access) {}

  void Detach() { access_ = nullptr; }

  // IDispatch: no type information; screen readers call IAccessible directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!access_) return CO_E_OBJNOTCONNECTED;
    // One level up is the system's standard object for the window itself, which contains this
    // client.
    return LoadCom().createStdAccessibleObject(access_->Window(), OBJID_WINDOW, __uuidof(IDispatch),
                                               reinterpret_cast<void**>(parent));
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = access_ ? kChildCount : 0;
    return access_ ? S_OK : CO_E_OBJNOTCONNECTED;
  }

  // S_FALSE with a null object says that the id is good but has no IAccessible of its own, so the
  // reader keeps asking this object with that id. CHILDID_SELF is refused here, as ControlOf gives
  // nothing for it.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!access_) return CO_E_OBJNOTCONNECTED;
    // The children are simple elements: the client answers for them.
    return ControlOf(child) ? S_FALSE : E_INVALIDARG;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    const Target target = Resolve(child);
    if (FAILED(target.failure)) return target.failure;
    // The client goes by the window's text, cut to the 255 characters the buffer can hold beside
    // its terminator.
    if (!target.control) {
      wchar_t text[256] = {};
      const int length = GetWindowTextW(access_->Window(), text, 256);
      *name = NewString(text, static_cast<std::size_t>(length));
      return *name ? S_OK : E_OUTOFMEMORY;
    }
    return Text(name, access_->Face().ScreenReaderName(*target.control));
  }

  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    const Target target = Resolve(child);
    if (FAILED(target.failure)) return target.failure;
    // An empty optional never equals kDisplay, so the client is refused here along with the other
    // controls.
    if (target.control != face::kDisplay) return DISP_E_MEMBERNOTFOUND;
    return Text(value, access_->Face().registers().DisplayText);
  }

  // The news, on the control in focus when it came.
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!description) return E_POINTER;
    *description = nullptr;
    const Target target = Resolve(child);
    if (FAILED(target.failure)) return target.failure;
    // The client itself carries no news; only a control can.
    const std::optional<std::string_view> news =
        target.control ? access_->Face().NewsOn(*target.control) : std::nullopt;
    if (!news) return DISP_E_MEMBERNOTFOUND;
    return Text(description, *news);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return NoText(child, help); }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return NoText(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return Number(child, role, [](std::optional<std::size_t> control) -> LONG {
      if (!control) return ROLE_SYSTEM_CLIENT;
      // Whatever is not static text is told as a push button.
      return face::RoleOf(*control) == face::AccessibleRole::StaticText ? ROLE_SYSTEM_STATICTEXT
                                                                        : ROLE_SYSTEM_PUSHBUTTON;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return Number(child, state, [this](std::optional<std::size_t> control) -> LONG {
      // The whole `||` is the condition: the client and the controls in the reading order can take
      // the focus, and the others start from 0.
      LONG bits = !control || face::InReadingOrder(*control) ? STATE_SYSTEM_FOCUSABLE : 0;
      if (control) {
        // The face has a focus even while another window has the keyboard, so both are checked, in
        // step with get_accFocus.
        if (access_->HasKeyboardFocus() && access_->Face().Focus() == *control) bits |= STATE_SYSTEM_FOCUSED;
        if (face::RoleOf(*control) == face::AccessibleRole::StaticText) bits |= STATE_SYSTEM_READONLY;
      }
      // While the error box is open the face takes nothing.
      if (!IsWindowEnabled(access_->Window())) bits |= STATE_SYSTEM_UNAVAILABLE;
      return bits;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    // Emptied before the early returns, so the caller can read or clear the VARIANT whatever the
    // answer is.
    Empty(focus);
    if (!access_) return CO_E_OBJNOTCONNECTED;
    if (!access_->HasKeyboardFocus()) return S_FALSE;
    SetChild(focus, ChildIdOf(access_->Face().Focus()));
    return S_OK;
  }

  // Nothing on the face is ever selected.
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    Empty(selection);
    return access_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
  }

  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!action) return E_POINTER;
    *action = nullptr;
    const Target target = Resolve(child);
    if (FAILED(target.failure)) return target.failure;
    const std::optional<std::size_t> control = target.control;
    // The same test as in accDoDefaultAction, so the controls that name no action are those that
    // refuse one.
    if (!control || !Presses(*control)) return DISP_E_MEMBERNOTFOUND;
    return Text(action, access_->Face().PressActionName());
  }

  // Only the focus can be taken: Tab's focus, moved to the child.
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (!access_) return CO_E_OBJNOTCONNECTED;
    const std::optional<std::size_t> control = ControlOf(child);
    if (!control) return E_INVALIDARG;
    // The flags must be exactly SELFLAG_TAKEFOCUS; combined with another flag, the request is
    // refused.
    if (flags != SELFLAG_TAKEFOCUS || !face::InReadingOrder(*control)) return DISP_E_MEMBERNOTFOUND;
    if (!IsWindowEnabled(access_->Window())) return E_FAIL;
    // The window takes the keyboard before the face's focus moves, because FocusMoved sends its
    // event only while the window has the keyboard.
    SetFocus(access_->Window());
    access_->Face().FocusOn(*control);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    const Target target = Resolve(child);
    if (FAILED(target.failure)) return target.failure;
    const std::optional<std::size_t> control = target.control;
    RECT box{};
    if (control) {
      // Bounds come in face units and are scaled to pixels; the client rectangle is in pixels
      // already. Both are still relative to the window.
      box = access_->Scale().ToScreen(access_->Face().Bounds(*control));
    } else {
      GetClientRect(access_->Window(), &box);
    }
    // The rectangle goes in as its two corner points, hence the 2, and comes out in screen
    // coordinates, which accLocation must give.
    MapWindowPoints(access_->Window(), HWND_DESKTOP, reinterpret_cast<POINT*>(&box), 2);
    *left = box.left;
    *top = box.top;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    Empty(end);
    const Target target = Resolve(start);
    if (FAILED(target.failure)) return target.failure;
    const std::optional<std::size_t> control = target.control;
    if (!control) {
      // From the client to its children; its siblings are the window's.
      if (direction == NAVDIR_FIRSTCHILD) SetChild(end, 1);
      if (direction == NAVDIR_LASTCHILD) SetChild(end, kChildCount);
      return end->vt == VT_EMPTY ? S_FALSE : S_OK;
    }
    // Resolve found a control, so lVal is known to lie between 1 and kChildCount.
    const LONG from = start.lVal;
    switch (direction) {
      case NAVDIR_NEXT:
        // Neither next nor previous wraps round: from the last child `end` stays empty, and the
        // answer is S_FALSE.
        if (from < kChildCount) SetChild(end, from + 1);
        break;
      case NAVDIR_PREVIOUS:
        if (from > 1) SetChild(end, from - 1);
        break;
      case NAVDIR_LEFT:
      case NAVDIR_RIGHT:
      case NAVDIR_UP:
      case NAVDIR_DOWN:
        if (const std::optional<LONG> nearest = Nearest(*control, direction)) SetChild(end, *nearest);
        break;
      case NAVDIR_FIRSTCHILD:
      case NAVDIR_LASTCHILD:
        break;  // simple elements have no children
      default:
        return E_INVALIDARG;
    }
    return end->vt == VT_EMPTY ? S_FALSE : S_OK;
  }

  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_POINTER;
    Empty(child);
    if (!access_) return CO_E_OBJNOTCONNECTED;
    POINT at{x, y};
    // Screen to client pixels here, then to face units below: the way of accLocation in reverse.
    ScreenToClient(access_->Window(), &at);
    RECT client{};
    GetClientRect(access_->Window(), &client);
    if (!PtInRect(&client, at)) return S_FALSE;
    const std::optional<std::size_t> control = access_->Face().ControlAt(access_->Scale().ToFace(at));
    // A point on the face but on no control belongs to the client, as does one on a control
    // outside the reading order.
    SetChild(child, control ? ChildIdOf(*control) : CHILDID_SELF);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    const Target target = Resolve(child);
    if (FAILED(target.failure)) return target.failure;
    const std::optional<std::size_t> control = target.control;
    if (!control || !Presses(*control)) return DISP_E_MEMBERNOTFOUND;
    if (!IsWindowEnabled(access_->Window())) return E_FAIL;
    // S_OK means queued, not done. Run right here, a press that opened a box with its own message
    // loop would keep the reader waiting until the box closed.
    access_->QueuePress(*control);
    return S_OK;
  }

  // Names and values are the face's own.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Private, so that outside code can neither delete the object nor put it on the stack: its life
  // is a matter of its reference count.
  ~FaceAccessible() = default;

  // What a child id names: the client itself (no control) or a control; or
  // the failure to answer with, for an id out of range or once the window
  // has gone.
  struct Target {
    HRESULT failure = S_OK;
    std::optional<std::size_t> control;
  };
  // The window's absence is tested before the id, so a late caller gets CO_E_OBJNOTCONNECTED even
  // for a bad id. After a success access_ is not null, and the callers rely on that. No control
  // and a success together mean the client.
  Target Resolve(const VARIANT& child) const {
    if (!access_) return {CO_E_OBJNOTCONNECTED, {}};
    const std::optional<std::size_t> control = ControlOf(child);
    if (!control && !IsSelf(child)) return {E_INVALIDARG, {}};
    return {S_OK, control};
  }

  // A number property (role, state) of what `child` names.
  template <typename Compute>
  HRESULT Number(const VARIANT& child, VARIANT* out, Compute compute) const {
    if (!out) return E_POINTER;
    Empty(out);
    const Target target = Resolve(child);
    if (FAILED(target.failure)) return target.failure;
    out->vt = VT_I4;
    // Runs only once Resolve has succeeded, so the role and state lambdas may use access_ without
    // a check.
    out->lVal = compute(target.control);
    return S_OK;
  }

  // For the properties the face does not offer: a good id is told there is none, while a bad id or
  // a lost window still gets its own failure.
  HRESULT NoText(const VARIANT& child, BSTR* text) const {
    if (!text) return E_POINTER;
    *text = nullptr;
    const Target target = Resolve(child);
    return FAILED(target.failure) ? target.failure : DISP_E_MEMBERNOTFOUND;
  }

  // The child whose centre lies nearest in `direction` from `control`'s,
  // the distance across that direction counting double.
  std::optional<LONG> Nearest(std::size_t control, LONG direction) const {
    // Compared in face units, so the choice does not change with the screen's scale.
    const POINT from = CenterOf(access_->Face().Bounds(control));
    std::optional<LONG> best;
    long bestScore = 0;
    for (std::size_t i = 0; i < face::kScreenReaderOrder.size(); ++i) {
      const POINT to = CenterOf(access_->Face().Bounds(face::kScreenReaderOrder[i]));
      const bool across = direction == NAVDIR_LEFT || direction == NAVDIR_RIGHT;
      // Positive when the child lies on the side asked for; y grows downwards.
      const long along = direction == NAVDIR_LEFT    ? from.x - to.x
                         : direction == NAVDIR_RIGHT ? to.x - from.x
                         : direction == NAVDIR_UP    ? from.y - to.y
                                                     : to.y - from.y;
      const long aside = across ? std::labs(to.y - from.y) : std::labs(to.x - from.x);
      // Drops what lies behind or level with the start, the control itself included, whose
      // distance is 0.
      if (along <= 0) continue;
      // Going right from (10, 10), a centre at (50, 10) scores 40 and one at (30, 30) scores 20 +
      // 2 * 20 = 60: the one in the same row wins, though its step to the right is longer.
      const long score = along + 2 * aside;
      // Strictly less, so on a tie the child earlier in the reading order stays.
      if (!best || score < bestScore) {
        best = static_cast<LONG>(i + 1);
        bestScore = score;
      }
    }
    return best;
  }

  // Not owned; null once the window is gone.
  FaceAccess* access_;
};

FaceAccess::FaceAccess(HWND window, face::Face& face, const FaceScale& scale)
    : window_(window), face_(face), scale_(scale), marked_(face.Focus()) {}

FaceAccess::~FaceAccess() { Disconnect(); }

// Called when the window is destroyed and again by the destructor; the second call finds object_
// null and does nothing.
void FaceAccess::Disconnect() {
  if (!object_) return;
  // Detached first, so that a call arriving while COM cuts the remote connections no longer
  // reaches the face.
  object_->Detach();
  LoadCom().coDisconnectObject(object_, 0);
  // Gives up only this class's own reference; a reader that still holds one keeps the detached
  // object alive.
  std::exchange(object_, nullptr)->Release();
}

// True ends the message in TForm1::Dispatch with `result` as its answer. False lets the window go
// on with it, so the focus messages still reach the system's default handling.
bool FaceAccess::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_GETOBJECT:
      // Set whichever object is asked for, as the question alone shows that a reader is there;
      // RaiseNotification relies on it.
      readerSeen_ = true;
      // The other objects (the window, its caret, ...) are the system's.
      if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return false;
      result = GetObject(wParam);
      return result != 0;
    case WM_SETFOCUS:
      // PaintMark draws only while the window has the keyboard, so gaining or losing it means
      // painting the mark's place anew.
      InvalidateMark();
      NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, OBJID_CLIENT, ChildIdOf(face_.Focus()));
      return false;
    case WM_KILLFOCUS:
      InvalidateMark();
      return false;
    case kPressMessage:
      // The number comes from a message, so it is checked before it serves as an index. The window
      // may also have been disabled since the press was queued; the press is then dropped.
      if (wParam < face::kStoredOrder.size() && IsWindowEnabled(window_)) face_.Press(wParam);
      return true;
    default:
      return false;
  }
}

LRESULT FaceAccess::GetObject(WPARAM wParam) {
  const Com& com = LoadCom();
  // No screen reader can be answered without COM: the system's own object stands.
  if (!apartment_.Start()) return 0;
  // Made once and handed to later requests too; object_ keeps its reference until Disconnect.
  if (!object_) object_ = new FaceAccessible(*this);
  const LRESULT result = com.lresultFromObject(__uuidof(IAccessible), wParam, object_);
  // A failure comes back as a negative value; as 0 it makes Handle leave the message to the
  // system.
  return result > 0 ? result : 0;
}

// The old place and the new are both repainted, so marked_ has to change between the two calls;
// otherwise the old mark would stay on the screen or the new one would not appear.
void FaceAccess::FocusMoved(std::size_t control) {
  InvalidateMark();
  marked_ = control;
  InvalidateMark();
  if (HasKeyboardFocus()) NotifyWinEvent(EVENT_OBJECT_FOCUS, window_, OBJID_CLIENT, ChildIdOf(control));
}

// The press comes back through Handle when the window's thread takes the message from its queue.
void FaceAccess::QueuePress(std::size_t control) const { PostMessageW(window_, kPressMessage, control, 0); }

void FaceAccess::InvalidateMark() const {
  RECT rect = scale_.ToScreen(face::FocusMarkBox(marked_));
  InflateRect(&rect, 1, 1);  // what rounding to the screen's pixels may reach
  InvalidateRect(window_, &rect, FALSE);
}

void FaceAccess::PaintMark(HDC dc) const {
  if (HasKeyboardFocus()) PaintFocusMark(dc, marked_, scale_);
}

// TForm1::ShowLabel calls this only when the display's caption differs from the last one, so
// laying out the same text again stays silent.
void FaceAccess::DisplayChanged() {
  const LONG display = ChildIdOf(face::kDisplay);
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, display);
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window_, OBJID_CLIENT, display);
}

void FaceAccess::Announce(std::string_view text) {
  // The face keeps the news on the control in focus (Face::NewsOn); the
  // event is sent each time, whether the text changed or not.
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window_, OBJID_CLIENT, ChildIdOf(face_.Focus()));
  // The event above only points a reader to the description, while the notification carries the
  // words themselves.
  RaiseNotification(Wide(text));
}

void FaceAccess::RaiseNotification(const std::wstring& news) {
  // Only for a screen reader that runs, or that has asked the window for
  // anything: a user without one has COM and UI Automation not loaded for
  // nothing on a key's road.
  BOOL readerRuns = FALSE;
  // One sign of a reader is enough, and one already seen saves the system call. readerRuns counts
  // only if that call succeeded.
  if (!readerSeen_ && !(SystemParametersInfoW(SPI_GETSCREENREADER, 0, &readerRuns, 0) && readerRuns)) return;
  RaiseUiaNotification(window_, news, apartment_);
}

}  // namespace nimbrel::win32

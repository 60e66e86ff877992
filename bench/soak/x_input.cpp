// The soak's hands: every event reaches the X server through XTest, as a
// user's mouse and keyboard would send it, at a point of the face or of the
// screen; and the platform's double click, which the model must follow.

#include "bench/soak/soak.h"

#include <X11/XKBlib.h>

#include <cstdlib>
#include <vector>

namespace soak {

void Soak::Type(KeySym sym, bool shift, bool control, int holdMs) {
  const ::KeyCode code = XKeysymToKeycode(dpy_, sym);
  if (code == 0) return;
  // The symbol on the key's second level needs Shift.
  if (XkbKeycodeToKeysym(dpy_, code, 0, 0) != sym && XkbKeycodeToKeysym(dpy_, code, 0, 1) == sym) shift = true;
  const ::KeyCode shiftCode = XKeysymToKeycode(dpy_, XK_Shift_L), controlCode = XKeysymToKeycode(dpy_, XK_Control_L);
  if (control) KeyCode(controlCode, true);
  if (shift) KeyCode(shiftCode, true);
  KeyCode(code, true);
  SleepMs(holdMs);
  KeyCode(code, false);
  if (shift) KeyCode(shiftCode, false);
  if (control) KeyCode(controlCode, false);
}

void Soak::Press(unsigned button, Point p, int holdMs) {
  Move(p);
  Button(button, true);
  SleepMs(holdMs);
  Button(button, false);
}

Point Soak::SomeKeyPoint(Random& random, int* key) {
  // The keys: the hotspots that learnt to be keys.
  std::vector<int> keys;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const Does d = controls_[i].does;
    if (d == Does::Digit || d == Does::Operator || d == Does::Clear || d == Does::Equals)
      keys.push_back(static_cast<int>(i));
  }
  const int k = keys[static_cast<std::size_t>(random.Pick(static_cast<int>(keys.size())))];
  if (key) *key = k;
  return InRect(random, controls_[static_cast<std::size_t>(k)].r);
}

// Anywhere on the face but the Exit word (an exit is always chosen) and the
// labels' edges, which follow their text.
Point Soak::SomeFacePoint(Random& random) {
  for (;;) {
    const Point p{random.Pick(layout::kFaceWidth), random.Pick(layout::kFaceHeight)};
    bool clear = true;
    for (const Control& c : controls_)
      if (c.does == Does::Exit && c.r.Contains(p, 3)) clear = false;
    for (const layout::StoredControl& stored : layout::kStoredOrder) {
      if (stored.kind != layout::ControlKind::Label) continue;
      const Rect r = RectOf(stored.bounds);
      if (r.Contains(p, 20) && !r.Contains(p, -20)) clear = false;
    }
    if (clear) return p;
  }
}

// The topmost hotspot at a point of the face; nullptr off them (a label or
// the bare picture: a press there does nothing).
const Control* Soak::HitAt(Point p) const {
  for (std::size_t i = layout::kStoredOrder.size(); i-- > 0;) {
    const layout::StoredControl& stored = layout::kStoredOrder[i];
    if (!RectOf(stored.bounds).Contains(p)) continue;
    for (const Control& c : controls_)
      if (c.stored == i) return &c;
    return nullptr;
  }
  return nullptr;
}

void Soak::PointerIntoWindow() {
  const Point f = Face(pointer_);
  if (f.x >= 0 && f.y >= 0 && f.x < layout::kFaceWidth && f.y < layout::kFaceHeight) return;
  Move(Screen(SomeFacePoint(actions_)));
}

// The pointer on the window but off the menu: the keys still go to the
// window under the pointer when there is no window manager (Wine), and only
// they move the highlight.
void Soak::MoveOffMenu(const Rect& menu) {
  for (const Point corner : {Point{480, 12}, Point{12, 12}, Point{480, 390}, Point{12, 390}}) {
    const Point s = Screen(corner);
    if (!menu.Contains(s, 10)) {
      Move(s);
      return;
    }
  }
}

// Whether a left press counts as the second of a double click, as the
// platform sees it (Qt: 400 ms, 5 px; Windows: 500 ms, 4 px). Near those
// limits the model keeps both. Every left press counts, whichever window
// takes it: Qt pairs a click on a box's OK or on a menu item with a quick
// click on the key that lies under it, and the face takes that second press
// as the end of a double click, which enters nothing.
Soak::PressKind Soak::LeftPress(Point screen, bool deliberateSecond) {
  const double dt = MsSince(lastPress_);
  const int dx = std::abs(screen.x - lastPressAt_.x), dy = std::abs(screen.y - lastPressAt_.y);
  PressKind how = PressKind::Single;
  if (lastPressDouble_ && !lastPressMaybe_) {
    how = PressKind::Single;  // a third press starts again
  } else if (dt > 1000 || dx > 12 || dy > 12) {
    how = PressKind::Single;
  } else if (deliberateSecond && !lastPressMaybe_ && dt < 250 && dx <= 1 && dy <= 1) {
    how = PressKind::Double;
  } else {
    how = PressKind::Maybe;
  }
  lastPress_ = Clock::now();
  lastPressAt_ = screen;
  lastPressDouble_ = how == PressKind::Double;
  lastPressMaybe_ = how == PressKind::Maybe;
  return how;
}

void Soak::LeftRelease(const Control* pressed, PressKind how, Point faceRelease) {
  if (!pressed || how == PressKind::Double || !pressed->r.Contains(faceRelease)) return;
  Pressed(*pressed, how == PressKind::Maybe);
}

void Soak::Pressed(const Control& c, bool maybe) {
  if (maybe) {
    ++forks_;
    model_.MaybeKey(c.does, c.legend);
  } else {
    model_.Key(c.does, c.legend);
  }
}

}  // namespace soak

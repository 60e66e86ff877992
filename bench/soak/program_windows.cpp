// The program's windows as the soak sees them on a bare X server: the events
// of its connection (the clipboard's go to ClipboardOwner), the program's
// top-level windows found by their _NET_WM_PID (the face, its menus, its
// error boxes), waited for and answered as a user would, and the pings that
// tell whether the window's thread still answers.

#include "bench/soak/soak.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace soak {

void Soak::Pump() {
  clipboard_.PumpVanishing();
  while (XPending(dpy_)) {
    XEvent event;
    XNextEvent(dpy_, &event);
    switch (event.type) {
      case MapNotify: {
        dirty_ = true;
        const Window w = event.xmap.window;
        if (!app_ || WindowPid(w) != app_) break;
        Rect r;
        if (!main_ && Geometry(w, r) && r.w == layout::kFaceWidth && r.h == layout::kFaceHeight) {
          main_ = w;
        } else if (w == main_ || !Geometry(w, r) || r.w < 20 || r.h < 20) {
          break;
        } else if (event.xmap.override_redirect) {
          ++menusSeen_;
        } else if (seenBoxes_.insert(w).second) {
          ++boxesSeen_;
        }
        break;
      }
      case UnmapNotify:
      case DestroyNotify:
      case ReparentNotify:
        dirty_ = true;
        break;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.message_type) == wmProtocols_ &&
            static_cast<Atom>(event.xclient.data.l[0]) == netWmPing_) {
          pong_ = event.xclient.data.l[1];
        }
        break;
      default:
        clipboard_.Handle(event);
        break;
    }
  }
}

// The program's mapped top-level windows, from the root's children: the main
// window (the face's size), its menus (override-redirect) and its boxes.
void Soak::Scan() {
  if (!dirty_) return;
  dirty_ = false;
  boxes_.clear();
  menus_.clear();
  if (!app_) return;
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy_, root_, &rootReturn, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy_, children[i], &attrs) || attrs.map_state != IsViewable) continue;
    if (WindowPid(children[i]) != app_) continue;
    // Wine keeps a 1 x 1 window of its own shown.
    if (children[i] == main_ || attrs.width < 20 || attrs.height < 20) continue;
    if (!main_ && attrs.width == layout::kFaceWidth && attrs.height == layout::kFaceHeight) {
      main_ = children[i];
    } else if (attrs.override_redirect) {
      menus_.push_back(children[i]);
    } else {
      boxes_.push_back(children[i]);
      if (seenBoxes_.insert(children[i]).second) ++boxesSeen_;
    }
  }
  if (children) XFree(children);
}

long Soak::WindowPid(Window w) {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(dpy_, w, netWmPid_, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
      data && n == 1 && format == 32) {
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data) XFree(data);
  return pid;
}

bool Soak::Geometry(Window w, Rect& r) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(dpy_, w, &attrs)) return false;
  Window child;
  XTranslateCoordinates(dpy_, w, root_, 0, 0, &r.x, &r.y, &child);
  r.w = attrs.width;
  r.h = attrs.height;
  return true;
}

Window Soak::WaitMenu(int ms) {
  const auto start = Clock::now();
  while (MsSince(start) < ms) {
    Pump();
    Scan();
    if (!menus_.empty()) return menus_.back();
    Reap();
    if (!app_ || !boxes_.empty()) return 0;
    SleepMs(1);
  }
  return 0;
}

bool Soak::WaitGone(Window w, int ms) {
  const auto start = Clock::now();
  while (MsSince(start) < ms) {
    Pump();
    Scan();
    if (std::find(menus_.begin(), menus_.end(), w) == menus_.end() &&
        std::find(boxes_.begin(), boxes_.end(), w) == boxes_.end()) {
      return true;
    }
    Reap();
    if (!app_) return true;
    SleepMs(2);
  }
  return false;
}

bool Soak::WaitBox(int ms) {
  const auto start = Clock::now();
  while (MsSince(start) < ms) {
    Pump();
    Scan();
    if (!boxes_.empty()) return true;
    Reap();
    if (!app_) return false;
    SleepMs(2);
  }
  return false;
}

void Soak::AnswerBoxes() {
  for (int guard = 0; app_ && !boxes_.empty() && guard < 10; ++guard) {
    AnswerBox(boxes_.front());
    Pump();
    Scan();
    Reap();
  }
}

// Closes an error box as a user would: Enter or Space (OK has the focus), a
// click on OK, or Escape; Enter again, with the focus handed to the box, if
// that does not close it.
void Soak::AnswerBox(Window box) {
  Rect r;
  if (!Geometry(box, r)) return;
  const int how = reactions_.Pick(20);
  for (int attempt = 0; attempt < 3; ++attempt) {
    Move({r.x + r.w / 2, r.y + r.h / 3});
    if (attempt > 0) {
      XSetInputFocus(dpy_, box, RevertToParent, CurrentTime);
      Type(XK_Return);
    } else if (how < 9) {
      Type(XK_Return);
    } else if (how < 12) {
      Type(XK_space);
    } else if (how < 17) {
      // OK: at the bottom right in Qt's box (78 x 24, 12 pixels in), in the
      // middle of the bottom in the Windows one.
      const Point ok = o_.windows ? Point{r.x + r.w / 2 + reactions_.Between(-15, 15), r.y + r.h - 26}
                                  : Point{r.x + r.w - 12 - 39 + reactions_.Between(-20, 20), r.y + r.h - 11 - 12};
      LeftPress(ok, false);
      Press(1, ok, 3);
    } else {
      Type(XK_Escape);
    }
    if (WaitGone(box, 3000)) {
      ++boxesAnswered_;
      PointerIntoWindow();
      return;
    }
  }
  ++boxesStuck_;
  Note("an error box did not close");
}

// Whether the window's thread still answers: _NET_WM_PING, which the program
// answers to the root like any X client that offers it.
bool Soak::Ping(int timeoutMs) {
  if (!main_) return true;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = main_;
  event.xclient.message_type = wmProtocols_;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(netWmPing_);
  event.xclient.data.l[1] = ++pingToken_;
  event.xclient.data.l[2] = static_cast<long>(main_);
  XSendEvent(dpy_, main_, False, NoEventMask, &event);
  XFlush(dpy_);
  const auto start = Clock::now();
  while (MsSince(start) < timeoutMs) {
    Pump();
    if (pong_ == pingToken_) return true;
    Reap();
    if (!app_) return true;
    SleepMs(5);
  }
  return false;
}

// Between events: a box or a menu that nothing asked for is a fault, and is
// closed.
void Soak::Service() {
  Pump();
  Scan();
  Reap();
  ServiceServer();
  if (app_ && !boxes_.empty()) {
    ++wrongBoxes_;
    Note("an error box is up that no event asked for");
    AnswerBoxes();
    model_.Restore({});
    soak::Calc unknown;
    unknown.displayKnown = unknown.pendingKnown = unknown.resultKnown = false;
    model_.Restore({unknown});
  }
  if (app_ && !menus_.empty()) {
    Note("a menu is up that no event asked for");
    Type(XK_Escape);
    WaitGone(menus_.front(), 3000);
  }
}

}  // namespace soak

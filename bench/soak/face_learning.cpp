// Before the events the soak learns the face from the window itself: what
// each hotspot of face/layout.h does, by pressing it and reading the display,
// and where the menu's items lie, by walking them with Down; and from them
// Tab's order. What the menu shows lit later is told by the rows learnt.

#include "bench/soak/soak.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace soak {

// The face learnt, and Tab's order from it: the display, the keys row by row
// as painted, the figure, the Exit word.
bool Soak::Calibrate() {
  if (!LearnMenu()) return false;
  for (Control& c : controls_) {
    if (!Probe(c)) {
      std::fprintf(stderr, "x_soak: could not learn what %s does\n",
                   std::string(layout::kStoredOrder[c.stored].name).c_str());
      return false;
    }
  }
  int digits = 0, operators = 0, clears = 0, equals = 0, greetings = 0, exits = 0;
  std::vector<const Control*> keys;
  const Control *figure = nullptr, *exitWord = nullptr;
  for (const Control& c : controls_) {
    digits += c.does == Does::Digit, operators += c.does == Does::Operator, clears += c.does == Does::Clear;
    equals += c.does == Does::Equals, greetings += c.does == Does::Greeting, exits += c.does == Does::Exit;
    if (c.does == Does::Greeting) figure = &c;
    if (c.does == Does::Exit) exitWord = &c;
    if (c.does != Does::Greeting && c.does != Does::Exit) keys.push_back(&c);
  }
  if (digits != 10 || operators != 4 || clears != 1 || equals != 1 || greetings != 1 || exits != 1) {
    std::fprintf(stderr, "x_soak: the face has %d digits, %d operators, %d clear, %d equals, %d figure, %d exit\n",
                 digits, operators, clears, equals, greetings, exits);
    return false;
  }
  std::sort(keys.begin(), keys.end(), [](const Control* a, const Control* b) {
    if (std::abs(a->r.y - b->r.y) > 20) return a->r.y < b->r.y;
    return a->r.x < b->r.x;
  });
  order_.assign(1, nullptr);
  order_.insert(order_.end(), keys.begin(), keys.end());
  order_.push_back(figure);
  order_.push_back(exitWord);
  learnt_ = true;
  // What a screen reader was told while the face was learnt is not checked.
  if (!o_.probe.empty()) {
    SleepMs(500);
    std::ifstream probe(o_.probe, std::ios::binary | std::ios::ate);
    probeOffset_ = probe ? static_cast<std::streamoff>(probe.tellg()) : 0;
  }
  // The learning leaves registers the model did not follow.
  Type(XK_Escape);
  soak::Calc start;
  start.display = "0";
  start.pendingKnown = start.resultKnown = false;
  model_.Restore({start});
  return true;
}

// The menu's items, learnt from the menu itself: opened by a right click
// with nothing highlighted, then Down once for each item, each highlighting
// the next; the rows that change are that item's.
bool Soak::LearnMenu() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Point s = Screen({60, 40});
    Press(3, s, 3);
    const Window menu = WaitMenu(5000);
    if (!menu) continue;
    Rect m;
    if (!Geometry(menu, m)) continue;
    MoveOffMenu(m);
    SleepMs(300);
    if (!MenuImage(menu, menuBase_, menuW_, menuH_)) continue;
    bool ok = true;
    for (int item = 0; item < kMenuItems && ok; ++item) {
      Type(XK_Down);
      std::vector<unsigned long> now;
      int w = 0, h = 0, top = -1, bottom = -1;
      for (int wait = 0; wait < 100; ++wait) {
        SleepMs(10);
        if (!MenuImage(menu, now, w, h) || w != menuW_ || h != menuH_) break;
        top = bottom = -1;
        for (int y = 0; y < h; ++y) {
          int differ = 0;
          for (int x = 0; x < w; ++x)
            differ += now[static_cast<std::size_t>(y * w + x)] != menuBase_[static_cast<std::size_t>(y * w + x)];
          if (differ * 3 > w) {
            if (top < 0) top = y;
            bottom = y;
          }
        }
        if (top >= 0 && (item == 0 || top > bands_[item - 1].second)) break;
      }
      if (top < 0 || (item > 0 && top <= bands_[item - 1].second)) ok = false;
      bands_[item] = {top, bottom};
    }
    Type(XK_Escape);
    WaitGone(menu, 3000);
    if (ok) {
      std::printf("menu %dx%d, items at rows", menuW_, menuH_);
      for (const auto& [top, bottom] : bands_) std::printf(" %d-%d", top, bottom);
      std::printf("\n");
      return true;
    }
  }
  std::fprintf(stderr, "x_soak: could not learn the menu's items\n");
  return false;
}

bool Soak::MenuImage(Window menu, std::vector<unsigned long>& pixels, int& w, int& h) {
  Rect m;
  if (!Geometry(menu, m)) return false;
  XImage* image =
      XGetImage(dpy_, menu, 0, 0, static_cast<unsigned>(m.w), static_cast<unsigned>(m.h), AllPlanes, ZPixmap);
  if (!image) return false;
  w = m.w, h = m.h;
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y * w + x)] = XGetPixel(image, x, y);
  XDestroyImage(image);
  return true;
}

// Which item is highlighted: the learnt rows where most pixels differ from
// the menu with none; -1 for none. A check mark changes only a few.
int Soak::ActiveItem(Window menu) {
  std::vector<unsigned long> pixels;
  int w = 0, h = 0;
  if (!MenuImage(menu, pixels, w, h) || w != menuW_ || h != menuH_) return -1;
  for (int item = 0; item < kMenuItems; ++item) {
    const auto [top, bottom] = bands_[item];
    long differ = 0, all = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 2; x < w - 2; ++x, ++all)
        differ += pixels[static_cast<std::size_t>(y * w + x)] != menuBase_[static_cast<std::size_t>(y * w + x)];
    if (all > 0 && differ * 2 > all) return item;
  }
  return -1;
}

// What a hotspot does: after Escape 4 - 1, a click on it, and the display
// read: 1d for a digit, 3 for equals, 1 for the figure; 0 for an operator or
// clear, which 3 Enter then tells apart (1 clear, 4 plus, -2 minus, 3 times,
// 0.3333333 divided by). The Exit word ends the program.
bool Soak::Probe(Control& c) {
  PointerIntoWindow();
  for (const KeySym k : {XK_Escape, XK_4, XK_minus, XK_1}) Type(k);
  if (MsSince(lastPress_) < 1100) SleepMs(static_cast<int>(1100 - MsSince(lastPress_)));
  const Point s = Screen({c.r.x + c.r.w / 2, c.r.y + c.r.h / 2});
  Move(s);
  LeftPress(s, false);
  exitExpected_ = true;
  Press(1, s, 3);
  const Reading a = Read();
  if (a.what != Reading::Text) {
    // The Exit word: the program is on its way out.
    for (int i = 0; i < 600 && app_; ++i) {
      Reap();
      SleepMs(5);
    }
  }
  exitExpected_ = false;
  const std::string name(layout::kStoredOrder[c.stored].name);
  if (!app_) {
    if (lives_.back().end != "exit") return false;
    c.does = Does::Exit;
    std::printf("%s: exit\n", name.c_str());
    return StartProgram();
  }
  if (a.what != Reading::Text) return false;
  const std::string& t = a.text;
  if (t.size() == 2 && t[0] == '1' && t[1] >= '0' && t[1] <= '9') {
    c.does = Does::Digit, c.legend = t[1];
  } else if (t == "3") {
    c.does = Does::Equals, c.legend = '=';
  } else if (t == "1") {
    c.does = Does::Greeting;
  } else if (t == "0") {
    Type(XK_3);
    Type(XK_Return);
    const Reading b = Read();
    if (b.what != Reading::Text) return false;
    const std::string& u = b.text;
    if (u == "1") {
      c.does = Does::Clear;
    } else if (u == "4" || u == "-2" || u == "3") {
      c.does = Does::Operator, c.legend = u == "4" ? '+' : u == "-2" ? '-' : '*';
    } else if (u.size() == 9 && u[0] == '0' && u.substr(2) == "3333333") {
      c.does = Does::Operator, c.legend = '/';
      model_ = soak::Model(u[1]);  // the decimal separator the program writes
    } else {
      std::fprintf(stderr, "x_soak: %s: after 4 - 1, it, 3 Enter the display shows \"%s\"\n", name.c_str(), u.c_str());
      return false;
    }
  } else {
    std::fprintf(stderr, "x_soak: %s: after 4 - 1 and it the display shows \"%s\"\n", name.c_str(), t.c_str());
    return false;
  }
  std::printf("%s: %s %c\n", name.c_str(),
              c.does == Does::Digit      ? "digit"
              : c.does == Does::Operator ? "operator"
              : c.does == Does::Clear    ? "clear"
              : c.does == Does::Equals   ? "equals"
                                         : "greeting",
              c.legend ? c.legend : ' ');
  return true;
}

}  // namespace soak

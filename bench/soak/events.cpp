// The soak's events, each chosen by weight from --seed alone: clicks on the
// keys and on any point of the window, double clicks, slides off a key and
// from the face's picture, which drag the window (the soak follows it, and
// drags it home again), right clicks, middle clicks and wheel turns; typed
// digits and operators, the separators, Backspace, Enter, Escape, Delete, R,
// P, Tab, Shift+Tab and Space; the context menu opened by a right click, the
// Menu key and Shift+F10, each of its items chosen by the mouse or the keys,
// or escaped; copies (Ctrl+C, Ctrl+Insert) and pastes (Ctrl+V, Shift+Insert)
// of every kind of clipboard, which the soak itself owns: none, empty, digits
// and operators, long text, Arabic and emoji, control characters, an image,
// an owner that vanishes while it is asked, and the program's own copy. The
// model follows each, and an Exit comes only when planned.

#include "bench/soak/soak.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

namespace {

std::string RandomText(Random& r, std::string_view alphabet, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out += alphabet[static_cast<std::size_t>(r.Pick(static_cast<int>(alphabet.size())))];
  return out;
}

}  // namespace

// One event of the soak, chosen by weight; the model follows it.
void Soak::Event() {
  Random& r = actions_;
  model_.BeginEvent();
  current_.clear();
  if (r.Chance(1.0 / static_cast<double>(o_.exitEvery))) {
    ExitEvent(r);
    return;
  }
  enum { Click, Double, Slide, Right, RightDouble, MenuKey, Middle, Wheel, Typed, Paste, Copy, Count };
  static const int weights[] = {30, 6, 6, 5, 1, 4, 2, 2, 36, 5, 3};
  static_assert(sizeof weights / sizeof weights[0] == Count);
  const int kind = r.Weighted(weights);
  ++kinds_[kind];
  bool read = r.Pick(o_.checkEvery) == 0;
  switch (kind) {
    case Click:
      ClickEvent(r);
      break;
    case Double:
      DoubleEvent(r);
      break;
    case Slide:
      SlideEvent(r);
      break;
    case Right:
    case RightDouble:
    case MenuKey:
      MenuEvent(r, kind == Right ? 0 : kind == RightDouble ? 1 : 2);
      break;
    case Middle:
    case Wheel: {
      const Point p = Screen(r.Chance(0.5) ? SomeKeyPoint(r) : SomeFacePoint(r));
      const unsigned button = kind == Middle ? 2 : r.Chance(0.5) ? 4 : 5;
      current_ = "button " + std::to_string(button);
      Press(button, p, r.Between(1, 5));
      break;
    }
    case Typed:
      TypeEvent(r);
      break;
    case Paste:
      PasteEvent(r);
      read = true;
      break;
    case Copy: {
      const bool insert = !o_.windows && r.Chance(0.4);
      current_ = insert ? "ctrl+insert" : "ctrl+c";
      Observe(true, true, insert ? XK_Insert : XK_c);
      return;
    }
  }
  Observe(read, false, 0);
}

void Soak::ClickEvent(Random& r) {
  int key = -1;
  const bool onKey = r.Chance(0.85);
  const Point f = onKey ? SomeKeyPoint(r, &key) : SomeFacePoint(r);
  const int hold = r.Between(1, 6);
  const Point s = Screen(f);
  const Control* hit = HitAt(f);
  current_ = "click " + std::to_string(f.x) + "," + std::to_string(f.y);
  Move(s);
  const PressKind how = LeftPress(s, false);
  Button(1, true);
  SleepMs(hold);
  Button(1, false);
  LeftRelease(hit, how, f);
}

void Soak::DoubleEvent(Random& r) {
  const Point f = r.Chance(0.7) ? SomeKeyPoint(r) : SomeFacePoint(r);
  const Point s = Screen(f);
  const Control* hit = HitAt(f);
  current_ = "double " + std::to_string(f.x) + "," + std::to_string(f.y);
  // The first click of a double click must not be the second of another.
  if (MsSince(lastPress_) < 1100 && (std::abs(s.x - lastPressAt_.x) <= 14 && std::abs(s.y - lastPressAt_.y) <= 14)) {
    SleepMs(static_cast<int>(1100 - MsSince(lastPress_)));
  }
  Move(s);
  PressKind how = LeftPress(s, false);
  Button(1, true);
  SleepMs(r.Between(1, 5));
  Button(1, false);
  LeftRelease(hit, how, f);
  SleepMs(r.Between(15, 90));
  const Point s2{s.x + r.Pick(2), s.y};
  Move(s2);
  how = LeftPress(s2, true);
  Button(1, true);
  SleepMs(r.Between(1, 5));
  Button(1, false);
  LeftRelease(hit, how, Face(s2));
}

// A press on a key or the face, the pointer moved while held, and let go
// elsewhere: on the same key (a click), another key, the face, or off the
// window.
void Soak::SlideEvent(Random& r) {
  const Point from = r.Chance(0.7) ? SomeKeyPoint(r) : SomeFacePoint(r);
  const Control* hit = HitAt(from);
  const int where = r.Pick(4);
  Point to = where == 0 && hit ? InRect(r, hit->r, 2)
             : where == 1      ? SomeKeyPoint(r)
             : where == 2      ? SomeFacePoint(r)
                               : Anywhere(r);
  // Never let go on the Exit word: that ends the program only when planned.
  for (const Control& c : controls_)
    if (c.does == Does::Exit && c.r.Contains(to, 3)) to = SomeFacePoint(r);
  current_ = "slide " + std::to_string(from.x) + "," + std::to_string(from.y) + "->" + std::to_string(to.x) + "," +
             std::to_string(to.y);
  const Point s = Screen(from);
  Move(s);
  const PressKind how = LeftPress(s, false);
  Button(1, true);
  const int steps = r.Between(1, 8);
  for (int i = 1; i <= steps; ++i) {
    SleepMs(r.Between(1, 4));
    Move(Screen({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}));
  }
  Button(1, false);
  LeftRelease(hit, how, to);
  FollowWindow(hit, from);
}

// A press on the face's picture alone drags the window, as a title bar
// does. A label is as wide as its text, so the soak cannot tell before a
// slide whether it began on the picture: it looks where the window went. A
// slide that began on a key, the figure or the Exit word must leave it
// where it was. A moved window is dragged home again, as a user would, from
// the point of the picture the slide took it by (`grabbed`), which is on the
// screen under the pointer, so that the whole face is within reach again.
void Soak::FollowWindow(const Control* pressed, Point grabbed) {
  Rect r;
  if (!app_ || !main_ || !Ping(1000) || !Geometry(main_, r) || (r.x == origin_.x && r.y == origin_.y)) return;
  ++windowMoves_;
  if (pressed) {
    Note("the window moved after " + current_ + ", which began on " +
         std::string(layout::kStoredOrder[pressed->stored].name));
  }
  origin_ = {r.x, r.y};
  if (origin_.x == home_.x && origin_.y == home_.y) return;
  const Point from = Screen(grabbed), to{home_.x + grabbed.x, home_.y + grabbed.y};
  // Held a moment at each end, as a hand does, so that the platform's own
  // move has begun before the pointer goes and has seen it arrive.
  Move(from);
  LeftPress(from, false);
  Button(1, true);
  SleepMs(150);
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    Move({from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
    SleepMs(15);
  }
  SleepMs(150);
  Button(1, false);
  if (!Ping(1000) || !Geometry(main_, r)) return;
  origin_ = {r.x, r.y};
  if (origin_.x != home_.x || origin_.y != home_.y) {
    Note("dragged by its picture from " + std::to_string(from.x) + "," + std::to_string(from.y) + " to " +
         std::to_string(to.x) + "," + std::to_string(to.y) + ", the window went to " + std::to_string(r.x) + "," +
         std::to_string(r.y) + ", not home to " + std::to_string(home_.x) + "," + std::to_string(home_.y));
  }
}

// The menu: opened by a right click (`how` 0), a right double click (1) or a
// key (2: the Menu key or Shift+F10); then an item chosen by the mouse or the
// keys, or the menu escaped, or closed by a click off it.
void Soak::MenuEvent(Random& r, int how) {
  const Point f = r.Chance(0.5) ? SomeKeyPoint(r) : SomeFacePoint(r);
  const Point s = Screen(f);
  // About and Read results aloud often, each other setting now and then,
  // Exit never (ExitEvent plans it); Escape and a click off the menu most.
  static const auto choiceWeights = [] {
    std::array<int, kMenuChoices> w{};
    for (int item = 0; item < kMenuItems; ++item) {
      const layout::CommandKind kind = MenuItemAt(item).command.kind;
      w[item] = kind == layout::CommandKind::Exit                                                     ? 0
                : kind == layout::CommandKind::Greeting || kind == layout::CommandKind::ToggleReading ? 20
                                                                                                      : 5;
    }
    w[kMenuEscape] = 35;
    w[kMenuOutside] = 25;
    return w;
  }();
  const int choice = r.Weighted(choiceWeights);
  const bool byKeys = r.Chance(0.4);
  const bool menuKey = r.Chance(0.5);
  current_ = std::string("menu ") +
             (how == 0   ? "right"
              : how == 1 ? "right-double"
              : menuKey  ? "menu-key"
                         : "shift+f10") +
             " choice " + std::to_string(choice) + (byKeys ? " keys" : " mouse");
  // A right press cancels a left one's double click.
  lastPress_ = {};
  if (how == 2) {
    Move(s);
    if (menuKey) {
      Type(XK_Menu);
    } else {
      Type(XK_F10, true);
    }
  } else {
    Press(3, s, r.Between(1, 5));
    if (how == 1) {
      // The second click lands on the menu's corner, or on the face before
      // the menu is up: it may leave a menu open, or none. Either way the
      // display stays.
      SleepMs(r.Between(15, 80));
      Press(3, {s.x + 1, s.y}, r.Between(1, 5));
      // Each menu that comes is closed by a click on the bare root: a key
      // could reach the window instead.
      for (Window menu; (menu = WaitMenu(600)) != 0;) {
        SleepMs(100);
        Press(1, {r.Between(0, 200), r.Between(0, 100)}, 2);
        WaitGone(menu, 3000);
      }
      lastPress_ = {};
      return;
    }
  }
  const Window menu = WaitMenu(3000);
  if (!menu) {
    if (app_ && boxes_.empty()) {
      ++menusMissing_;
      Note("no menu after " + current_);
    }
    return;
  }
  ++menuChoices_[choice];
  // A menu takes the keyboard and the mouse a moment after it shows.
  SleepMs(r.Between(80, 120));
  ChooseInMenu(menu, choice, byKeys, r);
  if (!WaitGone(menu, 3000)) {
    ++menusStuck_;
    Note("the menu is still open after " + current_);
    Type(XK_Escape);
    WaitGone(menu, 3000);
  }
  if (choice < kMenuItems && MenuItemAt(choice).command.kind == layout::CommandKind::ToggleReading)
    reading_ = !reading_;
}

void Soak::ChooseInMenu(Window menu, int choice, bool byKeys, Random& r) {
  Rect m;
  if (!Geometry(menu, m)) return;
  if (choice == kMenuEscape) {
    Type(XK_Escape);
    return;
  }
  if (choice == kMenuOutside) {
    // Off the menu and off the window, where a click does nothing else.
    Press(1, {r.Between(0, 200), r.Between(0, 100)}, r.Between(1, 4));
    return;
  }
  const int item = choice;
  if (!byKeys) {
    const auto [top, bottom] = bands_[item];
    const Point at{m.x + m.w / 2 + r.Between(-m.w / 4, m.w / 4), m.y + (top + bottom) / 2 + r.Between(-1, 1)};
    LeftPress(at, false);
    Press(1, at, r.Between(1, 4));
    return;
  }
  // The pointer off the menu, so that only the keys move the highlight.
  MoveOffMenu(m);
  // Opened by a key, it is on its first item a moment later still.
  SleepMs(150);
  for (int i = 0; i < kMenuItems + 3; ++i) {
    int active = -1;
    for (int wait = 0; wait < 40 && (active = ActiveItem(menu)) < 0 && i > 0; ++wait) SleepMs(5);
    if (active == item) {
      Type(XK_Return);
      return;
    }
    Type(XK_Down);
    SleepMs(5);
  }
  Note("Down never reached menu item " + std::to_string(item));
  Type(XK_Escape);
}

void Soak::TypeEvent(Random& r) {
  PointerIntoWindow();
  enum { Digit, Operator, Enter, Equal, Clear, ReadKey, Tab, Space, Separator, Backspace, Stray, Count };
  static const int weights[] = {34, 16, 6, 3, 5, 3, 12, 9, 4, 3, 3};
  static_assert(sizeof weights / sizeof weights[0] == Count);
  const int kind = r.Weighted(weights);
  switch (kind) {
    case Digit: {
      const char d = static_cast<char>('0' + r.Pick(10));
      current_ = std::string("type ") + d;
      Type(XK_0 + static_cast<KeySym>(d - '0'));
      model_.Key(Does::Digit, d);
      return;
    }
    case Operator: {
      static const KeySym keys[] = {XK_plus, XK_minus,  XK_asterisk,    XK_slash,       XK_x,
                                    XK_X,    XK_KP_Add, XK_KP_Subtract, XK_KP_Multiply, XK_KP_Divide};
      static const char legends[] = {'+', '-', '*', '/', '*', '*', '+', '-', '*', '/'};
      const int i = r.Pick(10);
      current_ = std::string("type ") + XKeysymToString(keys[i]);
      Type(keys[i]);
      model_.Key(Does::Operator, legends[i]);
      return;
    }
    case Enter:
    case Equal: {
      const KeySym key = kind == Equal ? XK_equal : r.Chance(0.8) ? XK_Return : XK_KP_Enter;
      current_ = std::string("type ") + XKeysymToString(key);
      Type(key);
      model_.Key(Does::Equals, '=');
      return;
    }
    case Clear: {
      const KeySym key = r.Chance(0.5) ? XK_Escape : XK_Delete;
      current_ = std::string("type ") + XKeysymToString(key);
      Type(key);
      model_.Key(Does::Clear, 0);
      return;
    }
    case ReadKey: {
      // R reads the display; P says what the calculator holds. Neither
      // changes it.
      const bool held = r.Chance(0.5);
      current_ = held ? "type p" : "type r";
      Type(held ? (r.Chance(0.5) ? XK_p : XK_P) : (r.Chance(0.5) ? XK_r : XK_R));
      return;
    }
    case Tab: {
      const bool back = r.Chance(0.4);
      current_ = back ? "shift+tab" : "tab";
      Type(XK_Tab, back);
      focus_ = back ? (focus_ + order_.size() - 1) % order_.size() : (focus_ + 1) % order_.size();
      focusHistory_.push_back(focus_);
      if (focusHistory_.size() > 64) focusHistory_.pop_front();
      return;
    }
    case Space: {
      const Control* c = order_[focus_];
      if (c && c->does == Does::Exit) {
        // Space on the Exit word ends the program: only when planned. Tab
        // on instead.
        current_ = "tab";
        Type(XK_Tab);
        focus_ = (focus_ + 1) % order_.size();
        focusHistory_.push_back(focus_);
        return;
      }
      current_ = "space on " + std::to_string(focus_);
      Type(XK_space);
      if (c) model_.Key(c->does, c->legend);
      return;
    }
    case Separator: {
      // Either mark, and the keypad's, types the separator in force.
      static const KeySym keys[] = {XK_period, XK_comma, XK_KP_Decimal};
      const KeySym key = keys[r.Pick(3)];
      current_ = std::string("type ") + XKeysymToString(key);
      Type(key);
      model_.Key(Does::Decimal, model_.Separator());
      return;
    }
    case Backspace:
      current_ = "type BackSpace";
      Type(XK_BackSpace);
      model_.Key(Does::Backspace, 0);
      return;
    case Stray: {
      // Keys that mean nothing here, alone or with Ctrl; those that type
      // (Backspace, the separators) only with Ctrl.
      static const KeySym keys[] = {XK_a, XK_q, XK_Home, XK_BackSpace, XK_period, XK_comma, XK_5, XK_plus, XK_z};
      const int i = r.Pick(9);
      const bool control = i >= 3 || r.Chance(0.2);
      current_ = std::string("stray ") + (control ? "ctrl+" : "") + XKeysymToString(keys[i]);
      Type(keys[i], false, control);
      return;
    }
  }
}

void Soak::PasteEvent(Random& r) {
  PointerIntoWindow();
  static const int weights[] = {6, 6, 30, 8, 12, 12, 8, 8, 10};
  static_assert(sizeof weights / sizeof weights[0] == static_cast<int>(Clip::Count));
  Clip kind = static_cast<Clip>(r.Weighted(weights));
  if (kind == Clip::OwnCopy && !programOwns_) kind = Clip::Expression;
  std::string text;
  std::vector<std::string> alternatives;  // other texts the program may get
  switch (kind) {
    case Clip::NoOwner:
    case Clip::Empty:
    case Clip::Image:
      break;
    case Clip::Expression:
      text = RandomText(r, "0123456789+-*/xX= ", r.Between(1, 24));
      break;
    case Clip::Long:
      text = RandomText(r, "0123456789+-*/=xX abc.,\n\t()%^", r.Between(2000, 60000));
      break;
    case Clip::Unicode: {
      static const char* const pieces[] = {"٣", "٤", "١٢", "حول",    "خروج", "😀", "🧮", "é", "∑",
                                           "½", "1", "2",  "+",      "=",    "7", "*",    "-", "0",
                                           "x", " ", "۵",  "\u200f", "×",    "÷", "−"};
      for (int i = r.Between(1, 30); i > 0; --i) text += pieces[r.Pick(static_cast<int>(std::size(pieces)))];
      break;
    }
    case Clip::Controls: {
      static const char pieces[] = {'\t', '\r', '\n', '\x1b', '\x7f', '\x01', '\x08', '\x0c',
                                    '1',  '2',  '+',  '=',    '9',    '/',    '5'};
      for (int i = r.Between(1, 30); i > 0; --i) text += pieces[r.Pick(15)];
      if (r.Chance(0.3)) {
        // A NUL, where a text may end for the program.
        text.insert(static_cast<std::size_t>(r.Pick(static_cast<int>(text.size()) + 1)), 1, '\0');
        alternatives.push_back(text.substr(0, text.find('\0')));
      }
      break;
    }
    case Clip::Vanishing:
      text = RandomText(r, "0123456789+-=", r.Between(1, 12));
      alternatives.push_back("");  // the owner went before it answered
      break;
    case Clip::OwnCopy:
      text = programText_;
      break;
    case Clip::Count:
      break;
  }
  ++pastes_[static_cast<int>(kind)];
  const long served = clipboard_.Served();
  if (kind != Clip::OwnCopy) {
    programOwns_ = false;
    clipboard_.Own(kind, text);
  }
  if (o_.windows && kind != Clip::OwnCopy) {
    // Wine learns of a new owner by itself, a moment later, and asks it what
    // it holds; a paste before that would still get the clipboard it had.
    const auto start = Clock::now();
    while (MsSince(start) < (kind == Clip::NoOwner ? 300 : 3000) && clipboard_.Served() == served &&
           !(kind == Clip::Vanishing && clipboard_.Vanished())) {
      Pump();
      SleepMs(2);
    }
    // It asks for the targets, then takes them in a few ms later with the
    // clipboard open meanwhile: a paste before that still gets what was
    // there. An owner that went without answering it waits for about half
    // a second, then empties the clipboard, over whatever the program copied
    // meanwhile: a copy that is then lost, through no fault of the program.
    // After that wait the program finds the clipboard empty.
    const int settleMs = kind == Clip::Vanishing ? 1500 : 100;
    for (const auto settle = Clock::now(); MsSince(settle) < settleMs;) {
      Pump();
      SleepMs(2);
    }
  }
  // Wine on a bare X server takes Insert for the keypad's (Shift+Insert
  // types 0): the Windows edition gets Ctrl+V alone.
  const bool insert = !o_.windows && r.Chance(0.35);
  std::string shown;
  for (const char c : text.substr(0, 40)) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      shown += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
      shown += code;
    }
  }
  current_ = std::string("paste ") + Name(kind) + " \"" + shown + (text.size() > 40 ? "\"..." : "\"") + " (" +
             std::to_string(text.size()) + " bytes)" + (insert ? " shift+insert" : " ctrl+v");
  if (insert) {
    Type(XK_Insert, true);
  } else {
    Type(XK_v, false, true);
  }
  if (kind == Clip::NoOwner || kind == Clip::Image || kind == Clip::Empty) return;
  const std::vector<soak::Calc> before = model_.Save();
  model_.Paste(text);
  for (const std::string& other : alternatives) {
    // The same paste, from the same state, of what the program may get instead.
    soak::Model m(model_.Separator());
    m.Restore(before);
    m.Paste(other);
    model_.Merge(m.Save());
    ++forks_;
  }
}

// A planned end: the Exit word clicked, Space on it, or Exit in the menu.
void Soak::ExitEvent(Random& r) {
  // An exit lands on a quiet window: a box that pops up between the choice
  // and the click would swallow it.
  Observe(true, false, 0);
  if (!app_ || !boxes_.empty()) return;
  const int how = r.Pick(3);
  const Control* exitWord = nullptr;
  for (const Control& c : controls_)
    if (c.does == Does::Exit) exitWord = &c;
  if (how == 0) {
    current_ = "exit word";
    const Point f = InRect(r, exitWord->r);
    if (MsSince(lastPress_) < 1100) SleepMs(static_cast<int>(1100 - MsSince(lastPress_)));
    const Point s = Screen(f);
    Move(s);
    LeftPress(s, false);
    Press(1, s, r.Between(1, 5));
    model_.Key(Does::Exit, 0);
    ExpectExit("the Exit word");
  } else if (how == 1) {
    current_ = "tab to the Exit word, space";
    PointerIntoWindow();
    while (order_[focus_] != exitWord) {
      Type(XK_Tab);
      focus_ = (focus_ + 1) % order_.size();
    }
    Type(XK_space);
    model_.Key(Does::Exit, 0);
    ExpectExit("Space on the Exit word");
  } else {
    const bool byKeys = r.Chance(0.5), menuKey = r.Chance(0.5), opened = r.Chance(0.5);
    current_ = std::string("menu exit ") +
               (opened    ? "right"
                : menuKey ? "menu-key"
                          : "shift+f10") +
               (byKeys ? " keys" : " mouse");
    const Point s = Screen(SomeFacePoint(r));
    Move(s);
    if (opened) {
      lastPress_ = {};
      Press(3, s, r.Between(1, 5));
    } else if (menuKey) {
      Type(XK_Menu);
    } else {
      Type(XK_F10, true);
    }
    const Window menu = WaitMenu(3000);
    if (!menu) {
      ++menusMissing_;
      Note("no menu after " + current_);
      return;
    }
    ++menuChoices_[kMenuExit];
    SleepMs(r.Between(80, 120));
    ChooseInMenu(menu, kMenuExit, byKeys, r);
    model_.Key(Does::Exit, 0);
    ExpectExit("Exit in the menu");
  }
}

}  // namespace soak

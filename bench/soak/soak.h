#pragma once
// The X-level soak: the real calculator on a bare X server (Xvfb, no window
// manager), driven for hours by a user's mouse and keyboard injected through
// XTest and held against a model of its registers (model.h) written apart
// from it. It finds what the unit tests cannot: a display the model did not
// expect, a box that should not be there or that did not come, a menu that
// did not open, an Exit that did not end the program, crashes, hangs,
// sanitizer reports and memory that grows with the events.
//
// One driver, class Soak, does it; its files divide the work by role:
//   x_input.cpp          the pointer and the keys, where things are, and when
//                        a left press counts as a double click
//   events.cpp           the random events, and what the model expects of each
//   face_learning.cpp    what each hotspot does and where the menu's items lie,
//                        learnt from the window before the events
//   program_windows.cpp  the program's windows as the X server reports them:
//                        the face, its menus and its boxes; pings
//   display_reads.cpp    the display read back through the clipboard, and
//                        held against the model after each event
//   clipboard_owner.*    the soak's own side of the clipboard: every kind of
//                        contents a paste meets (class ClipboardOwner)
//   reader_probe.cpp     what a screen reader was told, held against the model
//   supervisor.cpp       the run: the program and the sound server started,
//                        ended, killed and started again
//   memory.*             each process's resident size and how fast it grew
//   reports.cpp          the faults, the line every R events and the summary
//   main.cpp             the options, the signals and the X server's errors

// Before Xlib, whose macros (None) would rename what they declare.
#include "bench/soak/memory.h"
#include "bench/soak/model.h"
#include "face/layout.h"
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on
#include "bench/soak/clipboard_owner.h"

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <ios>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace soak {

namespace layout = nimbrel::face;
using Clock = std::chrono::steady_clock;

// Asked for by SIGTERM, SIGINT or SIGHUP: the run ends after the event under
// way, and the summary is printed.
inline volatile sig_atomic_t stopRequested = 0;

// The children, for the X I/O error handler: nothing may outlive the driver.
inline pid_t programPid = 0, serverPid = 0;

inline double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// splitmix64: the same numbers from any standard library, unlike the
// distributions of <random>.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  int Pick(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int low, int high) { return low + Pick(high - low + 1); }
  bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }
  // An index drawn by weight.
  int Weighted(std::span<const int> weights) {
    int total = 0;
    for (const int w : weights) total += w;
    int pick = Pick(total);
    int i = 0;
    while (pick >= weights[i]) pick -= weights[i++];
    return i;
  }

 private:
  std::uint64_t state_;
};

struct Point {
  int x, y;
};
struct Rect {
  int x, y, w, h;
  bool Contains(Point p, int margin = 0) const {
    return p.x >= x - margin && p.x < x + w + margin && p.y >= y - margin && p.y < y + h + margin;
  }
};

inline Rect RectOf(const layout::Box& b) { return {b.x, b.y, b.width, b.height}; }

constexpr int kScreenW = 1024, kScreenH = 768;

struct Options {
  long events = 100000;
  std::uint64_t seed = 1;
  long exitEvery = 8000;  // mean events between deliberate exits
  long killEvery = 0;     // 0: events / 20
  int restartMs = 1500;
  long reportEvery = 10000;
  int checkEvery = 4;  // mean events between reads that nothing else asked for
  bool windows = false;
  std::string stderrPath = "x_soak-program.log";
  std::string serverLog = "x_soak-server.log";
  std::string soundSocket;
  std::string probe;
  std::string smapsDir;  // where each report keeps a copy of the program's smaps
  std::vector<char*> program;
  std::vector<char*> server;
};

// A hotspot of the face, and what pressing it does, as learnt.
struct Control {
  std::size_t stored = 0;  // in kStoredOrder
  Rect r{};
  Does does = Does::Nothing;
  char legend = 0;
};

// What a read of the display found.
struct Reading {
  enum { Text, Box, Timeout } what = Timeout;
  std::string text;
};

// The context menu's items, separators aside, in its order (face/layout.h):
// About, Exit, Read results aloud, the three paces, the two ways of reading
// numbers and the two voices. A separator's command is CommandKind::None,
// written {} here, where Xlib's macro None stands for it.
constexpr bool Separator(const layout::MenuItem& item) { return item.command.kind == layout::CommandKind{}; }
constexpr int kMenuItems = [] {
  int n = 0;
  for (const layout::MenuItem& item : layout::kMenu) n += Separator(item) ? 0 : 1;
  return n;
}();
constexpr const layout::MenuItem& MenuItemAt(int item) {
  for (const layout::MenuItem& entry : layout::kMenu) {
    if (Separator(entry)) continue;
    if (item-- == 0) return entry;
  }
  throw "no such menu item";
}
constexpr int MenuItemOf(layout::CommandKind kind) {
  for (int item = 0; item < kMenuItems; ++item)
    if (MenuItemAt(item).command.kind == kind) return item;
  throw "no menu item has this command";
}
constexpr int kMenuExit = MenuItemOf(layout::CommandKind::Exit);
// What a menu event does: one of the items, or Escape, or a click off it.
constexpr int kMenuEscape = kMenuItems, kMenuOutside = kMenuItems + 1, kMenuChoices = kMenuItems + 2;

// The soak itself: it learns the face, then sends the events until --events
// are sent or a stop is asked for, keeping the program and the sound server
// running meanwhile; Run returns the driver's exit status.
class Soak {
 public:
  Soak(Display* dpy, Options options);
  int Run();

 private:
  // X input (x_input.cpp).
  void Move(Point p) {
    XTestFakeMotionEvent(dpy_, -1, p.x, p.y, CurrentTime);
    XFlush(dpy_);
    pointer_ = p;
  }
  void Button(unsigned button, bool down) {
    XTestFakeButtonEvent(dpy_, button, down, CurrentTime);
    XFlush(dpy_);
  }
  void KeyCode(::KeyCode code, bool down) {
    if (code == 0) return;
    XTestFakeKeyEvent(dpy_, code, down, CurrentTime);
    XFlush(dpy_);
  }
  // Types a key symbol as a keyboard would: with Shift when the keymap has it
  // on the shifted level; `control`/`shift` hold those as well.
  void Type(KeySym sym, bool shift = false, bool control = false, int holdMs = 2);
  void Press(unsigned button, Point p, int holdMs);

  // Where things are.
  Point Screen(Point face) const { return {origin_.x + face.x, origin_.y + face.y}; }
  Point Face(Point screen) const { return {screen.x - origin_.x, screen.y - origin_.y}; }
  Point InRect(Random& random, const Rect& r, int inset = 3) {
    return {r.x + random.Between(inset, r.w - 1 - inset), r.y + random.Between(inset, r.h - 1 - inset)};
  }
  Point SomeKeyPoint(Random& random, int* key = nullptr);
  Point SomeFacePoint(Random& random);
  Point Anywhere(Random& random) { return Face({random.Pick(kScreenW), random.Pick(kScreenH)}); }
  const Control* HitAt(Point face) const;
  void PointerIntoWindow();
  void MoveOffMenu(const Rect& menu);

  // The model's side of a left press and release.
  enum class PressKind { Single, Double, Maybe };
  PressKind LeftPress(Point screen, bool deliberateSecond);
  void LeftRelease(const Control* pressed, PressKind how, Point faceRelease);
  void Pressed(const Control& c, bool maybe);

  // The events (events.cpp).
  void Event();
  void ClickEvent(Random& r);
  void DoubleEvent(Random& r);
  void SlideEvent(Random& r);
  void FollowWindow(const Control* pressed, Point grabbed);
  void MenuEvent(Random& r, int how);
  void ChooseInMenu(Window menu, int choice, bool byKeys, Random& r);
  void TypeEvent(Random& r);
  void PasteEvent(Random& r);
  void ExitEvent(Random& r);

  // Learning the face (face_learning.cpp).
  bool Calibrate();
  bool LearnMenu();
  bool Probe(Control& c);
  int ActiveItem(Window menu);
  bool MenuImage(Window menu, std::vector<unsigned long>& pixels, int& w, int& h);

  // The program's windows (program_windows.cpp).
  void Pump();
  void Scan();
  long WindowPid(Window w);
  bool Geometry(Window w, Rect& r);
  Window WaitMenu(int ms);
  bool WaitGone(Window w, int ms);
  bool WaitBox(int ms);
  void AnswerBox(Window box);
  void AnswerBoxes();
  bool Ping(int timeoutMs);
  void Service();

  // The display read back and held against the model (display_reads.cpp).
  void Observe(bool wantRead, bool copyEvent, KeySym copyKey);
  Reading Read(KeySym key = XK_c, bool control = true, bool shift = false);
  bool FetchClipboard(std::string& text);
  static bool DisplayLike(const std::string& text);

  // The screen reader's view, msaa_probe watch (reader_probe.cpp).
  void FollowProbe(bool settled);
  void Remember(const std::string& display);

  // The program and the sound server (supervisor.cpp).
  bool StartProgram();
  void Reap();
  void Ended(int status, const char* cause = nullptr);
  void Hung();
  void ExpectExit(const char* how);
  void StartServer();
  void KillServer();
  void ServiceServer();
  void CountStreams();

  // Reports (reports.cpp).
  void Note(const std::string& what, bool withRecent = true);
  void CountSanitizerLines();
  void Report();
  void Summary();

  Display* dpy_;
  Window root_;
  Options o_;
  Random actions_, reactions_;
  soak::Model model_;
  ClipboardOwner clipboard_;
  std::vector<Control> controls_;      // the hotspots
  std::vector<const Control*> order_;  // Tab's order; [0] is the display (nullptr)
  std::size_t focus_ = 0;              // in order_
  bool reading_ = false;               // the menu's check item
  bool learnt_ = false;
  Point origin_{layout::kFormLeft, layout::kFormTop};
  Point home_ = origin_;  // where the window was shown
  Point pointer_{0, 0};
  std::deque<std::string> recent_;
  std::string current_;  // the event under way

  // The last left press, for the platform's double click.
  Clock::time_point lastPress_{};
  Point lastPressAt_{-100, -100};
  bool lastPressDouble_ = false;
  bool lastPressMaybe_ = false;

  // Menus, as learnt: the rows of each item (About, Exit, Read results aloud).
  int menuW_ = 0, menuH_ = 0;
  std::vector<unsigned long> menuBase_;
  std::pair<int, int> bands_[kMenuItems]{};

  Atom netWmPid_, wmProtocols_, netWmPing_;
  bool programOwns_ = false;  // the program's own copy is on the clipboard
  std::string programText_;
  long fetchesAgain_ = 0;  // requests for the clipboard's text asked again

  pid_t app_ = 0;
  pid_t server_ = 0;
  Window main_ = 0;
  std::vector<Window> boxes_, menus_;
  std::set<Window> seenBoxes_;
  bool dirty_ = true;
  long pingToken_ = 0, pong_ = 0;
  std::vector<Lifetime> lives_;
  long events_ = 0;
  Clock::time_point started_ = Clock::now();

  // Counts.
  long exits_ = 0, crashes_ = 0, hangs_ = 0, unexpectedExits_ = 0, exitsIgnored_ = 0, startFailures_ = 0;
  long boxesSeen_ = 0, boxesAnswered_ = 0, boxesStuck_ = 0, boxesExpected_ = 0;
  long menusSeen_ = 0, menusMissing_ = 0, menusStuck_ = 0, menuChoices_[kMenuChoices]{};
  long reads_ = 0, readsFailed_ = 0, wrongDisplays_ = 0, wrongBoxes_ = 0, forks_ = 0;
  long windowMoves_ = 0;
  long pastes_[static_cast<int>(Clip::Count)]{};
  long kinds_[16]{};
  long sanitizer_ = 0;
  std::streamoff stderrOffset_ = 0;
  std::string stderrTail_;
  std::vector<std::string> faults_;
  long faultCount_ = 0;
  bool exitExpected_ = false;
  // The screen reader's view.
  std::streamoff probeOffset_ = 0;
  std::string probeTail_;
  std::deque<std::string> shownHistory_;
  std::deque<std::size_t> focusHistory_;
  std::vector<std::string> probePending_;
  long probeLines_ = 0, probeChecked_ = 0, probeWrong_ = 0;
  // The sound server.
  long nextKill_ = 0, kills_ = 0, serverStarts_ = 0, serverDeaths_ = 0;
  bool waitingReady_ = false;
  Clock::time_point restartAt_{}, serverStartedAt_{};
  double slowestReadyMs_ = 0;
  long streamSamples_ = 0, streamsOver1_ = 0, streamsMax_ = 0, streamsMaxSinceReport_ = 0;
};

}  // namespace soak

// A long soak of the calculator as a user's mouse and keyboard meet it, on a
// bare X server (Xvfb, no window manager): random clicks on keys and on any
// point of the window, drags, double clicks, right clicks and the menu they
// open, middle clicks, wheel turns, stray keys, the Menu key and Shift+F10,
// all injected through XTest. Error boxes are answered as they appear; when
// the program ends (Exit chosen, or a crash) its status is kept and it is
// started again. Optionally it also owns a sound server, which it kills with
// SIGKILL now and then and brings back a little later, so the program loses
// its server in the middle of a clip.
//
//   x_soak [--events N] [--seed S] [--exit-every E] [--kill-every K] [--restart-ms MS]
//          [--report-every R] [--stderr FILE] [--server-log FILE] [--sound-socket PATH]
//          PROGRAM [-- SERVER [ARG ...]]
//
// Prints a line every R events (boxes, exits, crashes, sanitizer reports in
// the program's stderr, its RSS and how fast the RSS of the process now running
// grows, the most playback streams it held on the sound server at once, counted
// with pactl: it should never hold more than one), then a summary. The choices
// come from --seed alone; the answers to what the program shows (which key
// closes a box) come from a second stream, so a slow program changes no
// choice. Exits 1 when a crash, a hang or a sanitizer report was seen.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// The children, for the X I/O error handler: nothing may outlive the driver.
pid_t programPid = 0, serverPid = 0;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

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

// The window and its hotspots, in window coordinates (face/layout.h).
constexpr int kWindowX = 256, kWindowY = 140, kWindowW = 503, kWindowH = 418;
constexpr int kScreenW = 1024, kScreenH = 768;
const Rect kKeys[] = {
    {135, 327, 58, 36}, {284, 277, 56, 36}, {210, 277, 56, 36}, {136, 277, 56, 36},
    {282, 326, 60, 38}, {209, 328, 58, 36}, {357, 228, 56, 36}, {353, 178, 61, 36},
    {283, 178, 61, 36}, {209, 178, 59, 36}, {136, 178, 58, 34}, {357, 328, 56, 36},
    {355, 277, 59, 36}, {280, 228, 62, 37}, {208, 228, 61, 37}, {134, 228, 62, 37},
};
const Rect kFigure{8, 96, 89, 313};
const Rect kExitWord{392, 36, 45, 29};

// Keys a user might hit by mistake; the window itself listens only for the
// menu keys, so these must change nothing.
const KeySym kStrayKeys[] = {XK_0,      XK_1,        XK_5,      XK_9,     XK_plus, XK_minus,     XK_equal,
                             XK_Return, XK_KP_Enter, XK_Escape, XK_space, XK_Tab,  XK_BackSpace, XK_Delete,
                             XK_F1,     XK_F10,      XK_a,      XK_Up,    XK_Down, XK_Home,      XK_KP_Add};

enum class Act { Key, Point, Figure, Drag, Double, Right, Middle, Wheel, MenuKey, Stray, ExitWord, MenuExit };
enum class Choice { AboutMouse, AboutKeys, ExitMouse, ExitKeys, Escape, Outside };

const char* Name(Act act) {
  static const char* const names[] = {"key",    "point", "figure",  "drag",  "double",   "right",
                                      "middle", "wheel", "menukey", "stray", "exitword", "menuexit"};
  return names[static_cast<int>(act)];
}
const char* Name(Choice choice) {
  static const char* const names[] = {"about-mouse", "about-keys", "exit-mouse", "exit-keys", "escape", "outside"};
  return names[static_cast<int>(choice)];
}

// One event of the soak, drawn whole before any of it is sent.
struct Plan {
  Act act = Act::Key;
  unsigned button = 1;
  Point from{}, to{};  // screen coordinates
  int steps = 0;       // motion steps of a drag
  int holdMs = 0;      // press to release
  int pauseMs = 0;     // between the clicks of a double click; before a menu choice
  int gapMs = 0;       // after the event
  KeySym key = 0;
  bool shift = false;
  bool menuByKey = false;  // MenuExit: opened by a key rather than a right click
  Choice choice = Choice::Escape;
  Point outside{};  // where an Outside choice clicks
  int jitter = 0;   // across a menu item

  bool OpensMenu() const {
    return act == Act::Right || act == Act::MenuKey || act == Act::MenuExit || (act == Act::Drag && button == 3);
  }
  std::string Describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "%s b%u %d,%d->%d,%d hold %d pause %d key 0x%lx%s", Name(act), button, from.x,
                  from.y, to.x, to.y, holdMs, pauseMs, key, shift ? "+shift" : "");
    std::string out = text;
    if (OpensMenu()) out += std::string(" menu:") + Name(choice);
    return out;
  }
};

struct Options {
  long events = 100000;
  std::uint64_t seed = 1;
  long exitEvery = 8000;  // mean events between deliberate exits
  long killEvery = 0;     // 0: events / 20
  int restartMs = 1500;
  long reportEvery = 10000;
  std::string stderrPath = "x_soak-program.log";
  std::string serverLog = "x_soak-server.log";
  std::string soundSocket;
  std::vector<char*> program;
  std::vector<char*> server;
};

// One run of the program, from start to end.
struct Lifetime {
  long startEvent = 0, endEvent = -1;
  std::string end;                         // how it ended
  std::vector<std::pair<long, long>> rss;  // (events, kB)

  // Least-squares growth in kB per 10,000 events, past the first events
  // (the first clip brings in the sound library and its thread); NaN when
  // fewer than `span` events are covered.
  double Growth(long warm, long span) const {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    long first = -1, last = -1;
    for (const auto& [events, kb] : rss) {
      if (events - startEvent < warm) continue;
      if (first < 0) first = events;
      last = events;
      const double x = static_cast<double>(events - startEvent), y = static_cast<double>(kb);
      n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    if (first < 0 || last - first < span || n < 3) return std::nan("");
    return (n * sxy - sx * sy) / (n * sxx - sx * sx) * 10000.0;
  }
};

long RssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

bool SocketAccepts(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// Starts argv with stdout and stderr appended to `log`; the child dies with
// the driver, however the driver ends.
pid_t Spawn(const std::vector<char*>& argv, const std::string& log) {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out >= 0) dup2(out, 1), dup2(out, 2);
  if (in >= 0) dup2(in, 0);
  signal(SIGTERM, SIG_DFL), signal(SIGINT, SIG_DFL), signal(SIGHUP, SIG_DFL);
  execvp(argv[0], argv.data());
  std::perror(argv[0]);
  _exit(127);
}

// Stops a child by its id: politely, then for good.
int Stop(pid_t pid, int firstSignal = SIGTERM) {
  int status = 0;
  kill(pid, firstSignal);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    SleepMs(100);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return status;
}

void AppendLine(const std::string& path, const std::string& line) {
  std::ofstream(path, std::ios::app) << line << '\n';
}

std::string StatusText(int status) {
  if (WIFSIGNALED(status)) {
    return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  }
  return "status " + std::to_string(WEXITSTATUS(status));
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // windows come and go

int XServerGone(Display*) {
  std::fprintf(stderr, "x_soak: lost the X server\n");
  if (programPid > 0) kill(programPid, SIGKILL);
  if (serverPid > 0) kill(serverPid, SIGKILL);
  _exit(1);
}

class Soak {
 public:
  Soak(Display* dpy, Options options)
      : dpy_(dpy),
        root_(DefaultRootWindow(dpy)),
        o_(std::move(options)),
        actions_(o_.seed),
        reactions_(o_.seed ^ 0x5eed5eed5eedULL) {
    netWmPid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
    wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    netWmPing_ = XInternAtom(dpy_, "_NET_WM_PING", False);
    // Top-level windows coming and going, and the answers to pings, which
    // come back to the root.
    XSelectInput(dpy_, root_, SubstructureNotifyMask | StructureNotifyMask);
    XSync(dpy_, False);
    if (o_.killEvery <= 0) o_.killEvery = std::max(1L, o_.events / 20);
    nextKill_ = std::max(1L, o_.killEvery / 2);
  }

  int Run();

 private:
  // X input.
  void Move(Point p) {
    XTestFakeMotionEvent(dpy_, -1, p.x, p.y, CurrentTime);
    XFlush(dpy_);
  }
  void Button(unsigned button, bool down) {
    XTestFakeButtonEvent(dpy_, button, down, CurrentTime);
    XFlush(dpy_);
  }
  void Key(KeySym sym, bool down) {
    const KeyCode code = XKeysymToKeycode(dpy_, sym);
    if (code == 0) return;
    XTestFakeKeyEvent(dpy_, code, down, CurrentTime);
    XFlush(dpy_);
  }
  void Tap(KeySym sym, int holdMs = 2) {
    Key(sym, true);
    SleepMs(holdMs);
    Key(sym, false);
  }
  void Click(unsigned button, Point p, int holdMs) {
    Move(p);
    Button(button, true);
    SleepMs(holdMs);
    Button(button, false);
  }

  // Where things are.
  Point InWindow(Random& random, const Rect& r, int inset = 3) {
    return {kWindowX + r.x + random.Between(inset, r.w - 1 - inset),
            kWindowY + r.y + random.Between(inset, r.h - 1 - inset)};
  }
  // Anywhere on the window but the Exit word: an exit is always chosen.
  Point SomePoint(Random& random) {
    for (;;) {
      const Point p{random.Pick(kWindowW), random.Pick(kWindowH)};
      if (!kExitWord.Contains(p, 3)) return {kWindowX + p.x, kWindowY + p.y};
    }
  }
  Point SomeKey(Random& random) { return InWindow(random, kKeys[random.Pick(16)]); }
  Point Anywhere(Random& random) {
    for (;;) {
      const Point p{random.Pick(kScreenW), random.Pick(kScreenH)};
      if (!Rect{kWindowX + kExitWord.x, kWindowY + kExitWord.y, kExitWord.w, kExitWord.h}.Contains(p, 3)) return p;
    }
  }

  Plan Choose();
  void Perform(const Plan& plan);
  void HandleMenu(const Plan& plan, bool expected = true);
  void ChooseInMenu(Window menu, const Plan& plan);
  int ActiveItem(Window menu);
  void ExpectExit(const char* how);

  // What the program shows.
  void Pump();
  void Scan();
  long WindowPid(Window w);
  bool Geometry(Window w, Rect& r);
  Window WaitMenu(int ms);
  bool WaitGone(Window w, int ms);
  void AnswerBox(Window box);
  bool Ping(int timeoutMs);

  // The program's life.
  void Service();
  bool StartProgram();
  void Reap();
  void Ended(int status, const char* cause = nullptr);
  void Hung();
  void Note(const std::string& what, bool withRecent = true);

  // The sound server.
  void StartServer();
  void KillServer();
  void ServiceServer();
  void CountStreams();

  // Figures.
  void Sample();
  void CountSanitizerLines();
  void Report();
  void Summary();

  Display* dpy_;
  Window root_;
  Options o_;
  Random actions_, reactions_;
  Atom netWmPid_, wmProtocols_, netWmPing_;
  const Clock::time_point started_ = Clock::now();

  pid_t app_ = 0;
  Window main_ = 0;
  std::vector<Window> boxes_, menus_;  // mapped now, oldest first
  std::set<Window> seenBoxes_;
  bool dirty_ = true;
  bool exitExpected_ = false;
  long pong_ = 0;
  long pingToken_ = 0;
  std::vector<Lifetime> lives_;
  std::deque<std::string> recent_;  // the last events, for a crash report

  long events_ = 0, boxesSeen_ = 0, boxesAnswered_ = 0, exits_ = 0, crashes_ = 0, hangs_ = 0;
  long sanitizer_ = 0, menusSeen_ = 0, menusMissing_ = 0, menusStuck_ = 0, boxesStuck_ = 0, unexpectedExits_ = 0;
  long exitsIgnored_ = 0, keyChoicesMissed_ = 0, startFailures_ = 0;
  std::vector<std::string> faults_;
  std::streamoff stderrOffset_ = 0;
  std::string stderrTail_;

  pid_t server_ = 0;
  long nextKill_ = 0, kills_ = 0, serverStarts_ = 0, serverDeaths_ = 0;
  Clock::time_point restartAt_{}, serverStartedAt_{};
  bool waitingReady_ = false;
  double slowestReadyMs_ = 0;
  // The program's playback streams on the server, counted with pactl: it
  // keeps one at most, the newest click's.
  long streamSamples_ = 0, streamsOver1_ = 0, streamsMax_ = 0, streamsMaxSinceReport_ = 0;
};

Plan Soak::Choose() {
  Random& r = actions_;
  Plan p;
  p.holdMs = r.Between(1, 5);
  p.gapMs = r.Between(2, 6);
  p.pauseMs = r.Between(5, 40);
  p.jitter = r.Between(-30, 30);
  p.outside = r.Chance(0.5) ? SomePoint(r) : Point{r.Between(0, 200), r.Between(0, 100)};
  if (r.Chance(1.0 / static_cast<double>(o_.exitEvery))) {
    if (r.Chance(0.4)) {
      p.act = Act::ExitWord;
      p.from = InWindow(r, kExitWord);
    } else {
      p.act = Act::MenuExit;
      p.menuByKey = r.Chance(0.3);
      p.from = SomePoint(r);
      p.key = r.Chance(0.5) ? XK_Menu : XK_F10;
      p.shift = p.key == XK_F10;
      p.choice = r.Chance(0.5) ? Choice::ExitMouse : Choice::ExitKeys;
    }
    return p;
  }
  const Choice menuChoices[] = {Choice::AboutMouse, Choice::AboutKeys, Choice::Escape, Choice::Outside};
  const int menuWeights[] = {25, 15, 35, 25};
  int pick = r.Pick(100);
  int c = 0;
  while (pick >= menuWeights[c]) pick -= menuWeights[c++];
  p.choice = menuChoices[c];

  const int roll = r.Pick(100);
  if (roll < 52) {
    p.act = Act::Key;
    p.from = SomeKey(r);
  } else if (roll < 62) {
    p.act = Act::Point;
    p.from = SomePoint(r);
  } else if (roll < 64) {
    p.act = Act::Figure;
    p.from = InWindow(r, kFigure);
  } else if (roll < 72) {
    p.act = Act::Drag;
    const int b = r.Pick(10);
    p.button = b < 8 ? 1 : b == 8 ? 2 : 3;
    p.from = r.Chance(0.6) ? SomeKey(r) : SomePoint(r);
    const int where = r.Pick(3);
    p.to = where == 0 ? SomeKey(r) : where == 1 ? SomePoint(r) : Anywhere(r);
    p.steps = r.Between(1, 8);
  } else if (roll < 80) {
    p.act = Act::Double;
    p.button = r.Chance(0.85) ? 1 : 3;
    p.from = r.Chance(0.7) ? SomeKey(r) : SomePoint(r);
    p.pauseMs = r.Between(15, 100);
  } else if (roll < 87) {
    p.act = Act::Right;
    p.button = 3;
    p.from = r.Chance(0.5) ? SomeKey(r) : SomePoint(r);
  } else if (roll < 91) {
    p.act = Act::Middle;
    p.button = 2;
    p.from = r.Chance(0.5) ? SomeKey(r) : SomePoint(r);
  } else if (roll < 93) {
    p.act = Act::Wheel;
    p.button = r.Chance(0.5) ? 4 : 5;
    p.from = SomePoint(r);
  } else if (roll < 96) {
    p.act = Act::MenuKey;
    p.from = SomePoint(r);
    p.key = r.Chance(0.5) ? XK_Menu : XK_F10;
    p.shift = p.key == XK_F10;
  } else {
    p.act = Act::Stray;
    p.from = SomePoint(r);
    p.key = kStrayKeys[r.Pick(sizeof kStrayKeys / sizeof kStrayKeys[0])];
  }
  return p;
}

void Soak::Perform(const Plan& p) {
  switch (p.act) {
    case Act::Key:
    case Act::Point:
    case Act::Figure:
    case Act::Middle:
    case Act::Wheel:
      Click(p.button, p.from, p.holdMs);
      break;
    case Act::Right:
      Click(3, p.from, p.holdMs);
      HandleMenu(p);
      break;
    case Act::Drag:
      Move(p.from);
      Button(p.button, true);
      for (int i = 1; i <= p.steps; ++i) {
        SleepMs(p.holdMs);
        Move({p.from.x + (p.to.x - p.from.x) * i / p.steps, p.from.y + (p.to.y - p.from.y) * i / p.steps});
      }
      Button(p.button, false);
      if (p.button == 3) HandleMenu(p);
      break;
    case Act::Double:
      Click(p.button, p.from, p.holdMs);
      SleepMs(p.pauseMs);
      Click(p.button, {p.from.x + 1, p.from.y}, p.holdMs);
      // The first release opens the menu and the second click lands on its
      // corner: it may stay open or not.
      if (p.button == 3) HandleMenu(p, false);
      break;
    case Act::MenuKey:
    case Act::Stray:
      Move(p.from);
      if (p.shift) Key(XK_Shift_L, true);
      Tap(p.key, p.holdMs);
      if (p.shift) Key(XK_Shift_L, false);
      if (p.act == Act::MenuKey) HandleMenu(p);
      break;
    case Act::ExitWord:
    case Act::MenuExit: {
      // An exit lands on a quiet window: a box that pops up between the
      // choice and the click would swallow it.
      SleepMs(30);
      Service();
      if (!app_) return;
      if (p.act == Act::ExitWord) {
        Click(1, p.from, p.holdMs);
        ExpectExit("exit word");
        return;
      }
      Move(p.from);
      if (p.menuByKey) {
        if (p.shift) Key(XK_Shift_L, true);
        Tap(p.key, p.holdMs);
        if (p.shift) Key(XK_Shift_L, false);
      } else {
        Button(3, true);
        SleepMs(p.holdMs);
        Button(3, false);
      }
      HandleMenu(p);
      break;
    }
  }
}

// Waits for the menu a right click or a menu key opens, and makes the plan's
// choice in it.
void Soak::HandleMenu(const Plan& p, bool expected) {
  const Window menu = WaitMenu(expected ? 2000 : 300);
  if (!menu) {
    // No menu is right only when a box holds the window, or the program has
    // gone.
    if (expected && app_ && boxes_.empty()) {
      ++menusMissing_;
      Note("no menu after " + p.Describe());
    }
    return;
  }
  SleepMs(p.pauseMs);
  ChooseInMenu(menu, p);
  if (!WaitGone(menu, 3000)) {
    ++menusStuck_;
    Note("menu still open after " + p.Describe());
    Tap(XK_Escape);
    WaitGone(menu, 3000);
  }
  if (p.choice == Choice::ExitMouse || p.choice == Choice::ExitKeys) ExpectExit("menu exit");
}

void Soak::ChooseInMenu(Window menu, const Plan& p) {
  Rect r;
  if (!Geometry(menu, r)) return;
  // The menu holds About, a separator and Exit; each item is about a third
  // of its height.
  const Point about{r.x + r.w / 2 + p.jitter * r.w / 100, r.y + r.h / 4};
  const Point exit{about.x, r.y + r.h * 3 / 4};
  switch (p.choice) {
    case Choice::AboutMouse:
      Click(1, about, p.holdMs);
      return;
    case Choice::ExitMouse:
      Click(1, exit, p.holdMs);
      return;
    case Choice::Escape:
      Tap(XK_Escape, p.holdMs);
      return;
    case Choice::Outside:
      // Closes the menu; the click is not passed on to what lies under it.
      if (!r.Contains(p.outside, 2)) {
        Click(1, p.outside, p.holdMs);
      } else {
        Click(1, {5, 5}, p.holdMs);  // the bare root
      }
      return;
    case Choice::AboutKeys:
    case Choice::ExitKeys: {
      // The pointer's item is the active one; off the menu, Down walks the
      // items, and the highlight shows where it stands.
      Move({r.x + r.w + 15, r.y + r.h + 15});
      const int want = p.choice == Choice::AboutKeys ? 1 : 2;
      for (int i = 0; i < 4; ++i) {
        Tap(XK_Down);
        for (int wait = 0; wait < 20 && ActiveItem(menu) == 0; ++wait) SleepMs(5);
        if (ActiveItem(menu) == want) {
          Tap(XK_Return);
          return;
        }
      }
      ++keyChoicesMissed_;
      Note(std::string("Down never reached the item for ") + Name(p.choice));
      Tap(XK_Escape);
      return;
    }
  }
}

// Which item of the menu is highlighted: 1 the upper (About), 2 the lower
// (Exit), 0 none that can be seen.
int Soak::ActiveItem(Window menu) {
  Rect r;
  if (!Geometry(menu, r)) return 0;
  XImage* image = XGetImage(dpy_, menu, 0, 0, r.w, r.h, AllPlanes, ZPixmap);
  if (!image) return 0;
  int upper = 0, lower = 0;
  for (int y = 2; y < r.h - 2; ++y) {
    for (int x = 2; x < r.w - 2; x += 2) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
      if (blue > 150 && red < 110 && green > 80 && green < 200) (y < r.h / 2 ? upper : lower)++;
    }
  }
  XDestroyImage(image);
  const int enough = r.w / 4;
  if (upper > enough && upper > lower) return 1;
  if (lower > enough) return 2;
  return 0;
}

void Soak::ExpectExit(const char* how) {
  exitExpected_ = true;
  const auto start = Clock::now();
  while (app_ && MsSince(start) < 10000) {
    Reap();
    if (!app_) break;
    Pump();
    Scan();
    // A box raised just before the click keeps the window from closing.
    if (!boxes_.empty()) {
      exitExpected_ = false;
      return;
    }
    SleepMs(5);
  }
  if (app_) {
    ++exitsIgnored_;
    Note(std::string("the program did not end after the ") + how);
  }
  exitExpected_ = false;
}

void Soak::Pump() {
  while (XPending(dpy_)) {
    XEvent event;
    XNextEvent(dpy_, &event);
    switch (event.type) {
      case MapNotify: {
        dirty_ = true;
        const Window w = event.xmap.window;
        if (!app_ || WindowPid(w) != app_) break;
        if (event.xmap.override_redirect) {
          ++menusSeen_;
          break;
        }
        Rect r;
        if (!main_ && Geometry(w, r) && r.w == kWindowW && r.h == kWindowH) {
          main_ = w;
        } else if (w != main_ && seenBoxes_.insert(w).second) {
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
        break;
    }
  }
}

// The program's mapped top-level windows, from the root's children: the main
// window, its boxes (any other framed window) and its menus (override-redirect).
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
    if (attrs.override_redirect) {
      menus_.push_back(children[i]);
    } else if (children[i] != main_) {
      if (!main_ && attrs.width == kWindowW && attrs.height == kWindowH) {
        main_ = children[i];
      } else {
        boxes_.push_back(children[i]);
        if (seenBoxes_.insert(children[i]).second) ++boxesSeen_;
      }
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

// Closes an error box as a user would: Enter (the box has the focus), a click
// on OK, or Escape. Enter again, with the focus handed to the box, if the
// first try does not close it.
void Soak::AnswerBox(Window box) {
  Rect r;
  if (!Geometry(box, r)) return;
  const int how = reactions_.Pick(10);
  for (int attempt = 0; attempt < 3; ++attempt) {
    Move({r.x + r.w / 2, r.y + r.h / 3});
    if (attempt > 0) {
      XSetInputFocus(dpy_, box, RevertToParent, CurrentTime);
      Tap(XK_Return);
    } else if (how < 6) {
      Tap(XK_Return);
    } else if (how < 9) {
      // OK sits at the bottom right, 78 x 24 with a 12-pixel margin.
      Click(1, {r.x + r.w - 12 - 39 + reactions_.Between(-20, 20), r.y + r.h - 11 - 12}, 3);
    } else {
      Tap(XK_Escape);
    }
    if (WaitGone(box, 3000)) {
      ++boxesAnswered_;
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

void Soak::Service() {
  Pump();
  Scan();
  Reap();
  ServiceServer();
  for (int guard = 0; app_ && !boxes_.empty() && guard < 10; ++guard) {
    AnswerBox(boxes_.front());
    Pump();
    Scan();
    Reap();
  }
}

bool Soak::StartProgram() {
  AppendLine(o_.stderrPath, "--- x_soak: start " + std::to_string(lives_.size() + 1) + " at event " +
                                std::to_string(events_) + " ---");
  main_ = 0;
  boxes_.clear();
  menus_.clear();
  seenBoxes_.clear();  // a new client may be given the window ids of the last
  dirty_ = true;
  app_ = programPid = Spawn(o_.program, o_.stderrPath);
  lives_.push_back({events_, -1, "", {}});
  const auto start = Clock::now();
  while (MsSince(start) < 30000 && !stopRequested) {
    Pump();
    Scan();
    if (main_) return true;
    Reap();
    if (!app_) return false;
    SleepMs(5);
  }
  ++startFailures_;
  Note("the window did not appear within 30 s");
  Ended(Stop(app_), "no window");
  return false;
}

void Soak::Reap() {
  int status = 0;
  if (app_ && waitpid(app_, &status, WNOHANG) == app_) Ended(status);
}

// `cause` names an end the driver brought about; otherwise the status tells.
void Soak::Ended(int status, const char* cause) {
  Lifetime& life = lives_.back();
  life.endEvent = events_;
  const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (cause) {
    life.end = cause;
  } else if (clean) {
    life.end = "exit";
    ++exits_;
    if (!exitExpected_) {
      ++unexpectedExits_;
      Note("the program ended by itself with status 0");
    }
  } else {
    life.end = StatusText(status);
    ++crashes_;
    Note("the program ended with " + StatusText(status));
  }
  app_ = programPid = 0;
  main_ = 0;
  boxes_.clear();
  menus_.clear();
}

// The window's thread stopped answering: its threads' stacks go to the
// report, then it is killed and started again.
void Soak::Hung() {
  ++hangs_;
  Note("the program does not answer pings");
  if (std::system("command -v gdb >/dev/null") == 0) {
    const std::string command =
        "gdb -p " + std::to_string(app_) + " -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)' >&2";
    [[maybe_unused]] const int ignored = std::system(command.c_str());
  }
  Ended(Stop(app_, SIGKILL), "hang");
}

// A fault: printed (with the events just before it when they may have caused
// it), and kept for the summary.
void Soak::Note(const std::string& what, bool withRecent) {
  const std::string line =
      "event " + std::to_string(events_) + " (process " + std::to_string(lives_.size()) + "): " + what;
  std::fprintf(stderr, "x_soak: %s\n", line.c_str());
  if (withRecent) {
    for (const std::string& event : recent_) std::fprintf(stderr, "x_soak:   before: %s\n", event.c_str());
  }
  if (faults_.size() < 50) faults_.push_back(line);
}

void Soak::StartServer() {
  AppendLine(o_.serverLog, "--- x_soak: server start " + std::to_string(serverStarts_ + 1) + " at event " +
                               std::to_string(events_) + " ---");
  server_ = serverPid = Spawn(o_.server, o_.serverLog);
  ++serverStarts_;
  serverStartedAt_ = Clock::now();
  waitingReady_ = !o_.soundSocket.empty();
}

void Soak::KillServer() {
  kill(server_, SIGKILL);
  waitpid(server_, nullptr, 0);
  server_ = serverPid = 0;
  ++kills_;
  waitingReady_ = false;
  restartAt_ = Clock::now() + std::chrono::milliseconds(o_.restartMs);
}

void Soak::ServiceServer() {
  if (o_.server.empty()) return;
  int status = 0;
  if (server_ && waitpid(server_, &status, WNOHANG) == server_) {
    ++serverDeaths_;
    std::fprintf(stderr, "x_soak: event %ld: the sound server ended by itself with %s\n", events_,
                 StatusText(status).c_str());
    server_ = serverPid = 0;
    restartAt_ = Clock::now() + std::chrono::milliseconds(o_.restartMs);
  }
  if (!server_ && Clock::now() >= restartAt_) StartServer();
  if (waitingReady_ && SocketAccepts(o_.soundSocket)) {
    waitingReady_ = false;
    slowestReadyMs_ = std::max(slowestReadyMs_, MsSince(serverStartedAt_));
  }
}

void Soak::CountStreams() {
  if (!server_ || waitingReady_ || !app_) return;
  FILE* pipe = popen("pactl list sink-inputs 2>/dev/null", "r");
  if (!pipe) return;
  const std::string mine = "application.process.id = \"" + std::to_string(app_) + "\"";
  long streams = 0;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    if (std::strstr(line, mine.c_str())) ++streams;
  }
  if (pclose(pipe) != 0) return;  // the server went away meanwhile
  ++streamSamples_;
  streamsMax_ = std::max(streamsMax_, streams);
  streamsMaxSinceReport_ = std::max(streamsMaxSinceReport_, streams);
  if (streams > 1 && ++streamsOver1_ <= 5) {
    Note("the program holds " + std::to_string(streams) + " playback streams on the sound server", false);
  }
}

void Soak::Sample() {
  if (!app_) return;
  const long kb = RssKb(app_);
  if (kb > 0) lives_.back().rss.push_back({events_, kb});
}

// Counts the sanitizer reports the program has written since the last count.
void Soak::CountSanitizerLines() {
  std::ifstream in(o_.stderrPath, std::ios::binary);
  in.seekg(stderrOffset_);
  std::string chunk((std::istreambuf_iterator<char>(in)), {});
  stderrOffset_ += static_cast<std::streamoff>(chunk.size());
  stderrTail_ += chunk;
  std::size_t start = 0, end;
  while ((end = stderrTail_.find('\n', start)) != std::string::npos) {
    const std::string_view line(stderrTail_.data() + start, end - start);
    if (line.find("ERROR: AddressSanitizer") != line.npos || line.find("runtime error:") != line.npos ||
        line.find("LeakSanitizer") != line.npos) {
      ++sanitizer_;
    }
    start = end + 1;
  }
  stderrTail_.erase(0, start);
}

void Soak::Report() {
  CountSanitizerLines();
  const long rss = app_ ? RssKb(app_) : -1;
  char growth[64] = "-";
  if (app_) {
    const Lifetime& life = lives_.back();
    const double g = life.Growth(1000, 3000);
    if (!std::isnan(g)) std::snprintf(growth, sizeof growth, "%.0f", g);
  }
  std::printf(
      "events %ld boxes %ld exits %ld crashes %ld hangs %ld sanitizer %ld rss_kb %ld "
      "growth_kb_per_10k %s (process %zu, %ld events old) server_kills %ld streams_max %ld elapsed_s %.0f\n",
      events_, boxesSeen_, exits_, crashes_, hangs_, sanitizer_, rss, growth, lives_.size(),
      app_ ? events_ - lives_.back().startEvent : 0, kills_, streamsMaxSinceReport_, MsSince(started_) / 1000);
  std::fflush(stdout);
  streamsMaxSinceReport_ = 0;
}

void Soak::Summary() {
  CountSanitizerLines();
  const double seconds = MsSince(started_) / 1000;
  std::printf("\nsummary\n");
  std::printf("  events %ld in %.0f s (%.1f ms each), seed %llu\n", events_, seconds, seconds * 1000 / events_,
              static_cast<unsigned long long>(o_.seed));
  std::printf("  error boxes %ld (answered by the driver %ld, closed by other events %ld, stuck %ld)\n", boxesSeen_,
              boxesAnswered_, boxesSeen_ - boxesAnswered_ - boxesStuck_, boxesStuck_);
  std::printf("  menus opened %ld, missing %ld, stuck %ld, key choices missed %ld\n", menusSeen_, menusMissing_,
              menusStuck_, keyChoicesMissed_);
  std::printf("  exits %ld (unexpected %ld, exit ignored %ld), crashes %ld, hangs %ld, start failures %ld\n", exits_,
              unexpectedExits_, exitsIgnored_, crashes_, hangs_, startFailures_);
  std::printf("  sanitizer reports %ld (in %s)\n", sanitizer_, o_.stderrPath.c_str());
  if (!o_.server.empty()) {
    std::printf(
        "  sound server: killed %ld times, started %ld times, ended by itself %ld times, "
        "slowest start to accepting %.0f ms\n",
        kills_, serverStarts_, serverDeaths_, slowestReadyMs_);
    std::printf("  the program's playback streams, counted %ld times: at most %ld, more than one %ld times\n",
                streamSamples_, streamsMax_, streamsOver1_);
  }
  std::printf("  processes %zu:\n", lives_.size());
  double weighted = 0, weight = 0, worst = -1e9;
  for (std::size_t i = 0; i < lives_.size(); ++i) {
    const Lifetime& life = lives_[i];
    const long end = life.endEvent < 0 ? events_ : life.endEvent;
    const double g = life.Growth(1000, 3000);
    const long first = life.rss.empty() ? -1 : life.rss.front().second;
    const long last = life.rss.empty() ? -1 : life.rss.back().second;
    std::printf("    %2zu: events %6ld..%6ld  rss_kb %6ld -> %6ld  growth_kb_per_10k %s  ended: %s\n", i + 1,
                life.startEvent, end, first, last, std::isnan(g) ? "-" : std::to_string(std::lround(g)).c_str(),
                life.end.empty() ? "still running" : life.end.c_str());
    if (!std::isnan(g)) {
      weighted += g * static_cast<double>(end - life.startEvent);
      weight += static_cast<double>(end - life.startEvent);
      worst = std::max(worst, g);
    }
  }
  if (weight > 0) {
    std::printf("  rss growth per 10k events within a process: mean %.0f kB (weighted by events), largest %.0f kB\n",
                weighted / weight, worst);
  }
  if (!faults_.empty()) {
    std::printf("  faults:\n");
    for (const std::string& fault : faults_) std::printf("    %s\n", fault.c_str());
  }
  std::fflush(stdout);
}

int Soak::Run() {
  if (!o_.server.empty()) {
    StartServer();
    const auto start = Clock::now();
    while (waitingReady_ && MsSince(start) < 30000) {
      ServiceServer();
      SleepMs(10);
    }
    if (waitingReady_) std::fprintf(stderr, "x_soak: the sound server does not accept connections yet\n");
  }
  while (events_ < o_.events && !stopRequested) {
    Service();
    if (!app_) {
      if (!StartProgram() && startFailures_ > 5) break;
      continue;
    }
    if (events_ % 500 == 0) Sample();
    if (events_ % 250 == 0 && !o_.server.empty()) CountStreams();
    if (events_ % 2000 == 0 && !Ping(10000)) {
      Hung();
      continue;
    }
    const Plan plan = Choose();
    recent_.push_back(std::to_string(events_) + " " + plan.Describe());
    if (recent_.size() > 12) recent_.pop_front();
    Perform(plan);
    ++events_;
    // A kill that falls while the server is still down waits for it.
    if (server_ && events_ >= nextKill_) {
      KillServer();
      nextKill_ += o_.killEvery;
    }
    if (events_ % o_.reportEvery == 0) Report();
    SleepMs(plan.gapMs);
  }
  if (events_ % o_.reportEvery != 0) Report();
  if (app_) {
    Sample();
    const int status = Stop(app_);
    app_ = programPid = 0;
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGTERM)
      std::fprintf(stderr, "x_soak: at the end: %s\n", StatusText(status).c_str());
  }
  if (server_) Stop(server_);
  server_ = serverPid = 0;
  Summary();
  return crashes_ > 0 || hangs_ > 0 || sanitizer_ > 0 ? 1 : 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: x_soak [--events N] [--seed S] [--exit-every E] [--kill-every K] [--restart-ms MS]\n"
               "              [--report-every R] [--stderr FILE] [--server-log FILE] [--sound-socket PATH]\n"
               "              PROGRAM [-- SERVER [ARG ...]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    if (i + 1 >= argc) return Usage();
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--events")
      o.events = std::atol(value);
    else if (flag == "--seed")
      o.seed = std::strtoull(value, nullptr, 10);
    else if (flag == "--exit-every")
      o.exitEvery = std::atol(value);
    else if (flag == "--kill-every")
      o.killEvery = std::atol(value);
    else if (flag == "--restart-ms")
      o.restartMs = std::atoi(value);
    else if (flag == "--report-every")
      o.reportEvery = std::atol(value);
    else if (flag == "--stderr")
      o.stderrPath = value;
    else if (flag == "--server-log")
      o.serverLog = value;
    else if (flag == "--sound-socket")
      o.soundSocket = value;
    else
      return Usage();
  }
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) o.program.push_back(argv[i]);
  if (i < argc) {
    for (++i; i < argc; ++i) o.server.push_back(argv[i]);
  }
  if (o.program.empty() || o.events <= 0 || o.exitEvery <= 0 || o.reportEvery <= 0) return Usage();
  o.program.push_back(nullptr);
  if (!o.server.empty()) o.server.push_back(nullptr);

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "x_soak: cannot open the display\n");
    return 1;
  }
  int eventBase, errorBase, major, minor;
  if (!XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "x_soak: the X server has no XTest\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  XSetIOErrorHandler(XServerGone);
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);

  Soak soak(dpy, std::move(o));
  const int status = soak.Run();
  XCloseDisplay(dpy);
  return status;
}

// A long soak of the calculator as a user's mouse and keyboard meet it, on a
// bare X server (Xvfb, no window manager), every event injected through
// XTest: clicks on the keys and on any point of the window, double clicks,
// slides off a key and from the face's picture, which drag the window (the
// soak follows it, and drags it home again), right clicks, middle clicks and
// wheel turns; typed digits and operators, the separators, Backspace, Enter,
// Escape, Delete, R, P, Tab, Shift+Tab and Space; the
// context menu opened by a right click, the Menu key and Shift+F10, each of
// its items chosen by the mouse or the keys, or escaped; copies (Ctrl+C,
// Ctrl+Insert) and pastes (Ctrl+V, Shift+Insert) of every kind of clipboard,
// which the soak itself owns: none, empty, digits and operators, long text,
// Arabic and emoji, control characters, an image, an owner that vanishes
// while it is asked, and the program's own copy.
//
// Before the events it learns the face from the window itself: what each
// hotspot of face/layout.h does (by pressing it and reading the display),
// and where the menu's items lie (by walking them with Down). Then it keeps a
// model of the registers (model.h) and reads the display back through the
// clipboard, as a user would paste it elsewhere: a display that the model
// did not expect, a box that should not be there or that did not come, a
// menu that did not open and an Exit that did not end the program are
// faults. Where the model cannot tell (a result it cannot reproduce, a click
// that may count as a double click) it keeps every possibility and reads.
//
// When the program ends (Exit chosen, or a crash) its status is kept and it
// is started again. Optionally it also owns a sound server, which it kills
// with SIGKILL now and then and brings back a little later. With --probe it
// follows what a screen reader was told (the lines of `msaa_probe watch`)
// and checks each display and focus against the model. With --smaps it keeps
// the program's /proc/PID/smaps at every report.
//
//   x_soak [--events N] [--seed S] [--exit-every E] [--kill-every K] [--restart-ms MS]
//          [--report-every R] [--check-every C] [--stderr FILE] [--server-log FILE]
//          [--sound-socket PATH] [--probe FILE] [--smaps DIR] [--edition linux|windows]
//          PROGRAM [ARG ...] [-- SERVER [ARG ...]]
//
// Prints a line every R events and a summary with, per process, its events,
// how it ended, its faults and how fast its RSS grew. The choices come from
// --seed alone; the answers to the boxes come from a second stream. Exits 1
// when a crash, a hang, a fault or a sanitizer report was seen.

// Before Xlib, whose macros (None) would rename what they declare.
#include "bench/soak/model.h"
#include "face/layout.h"
// clang-format off
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
// clang-format on
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace layout = nimbrel::face;
using soak::Does;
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

Rect RectOf(const layout::Box& b) { return {b.x, b.y, b.width, b.height}; }

constexpr int kScreenW = 1024, kScreenH = 768;
// The stretch of events whose least resident size counts as its floor.
constexpr long kFloorWindow = 1000;

// One run of the program, from start to end.
struct Lifetime {
  long startEvent = 0, endEvent = -1;
  std::string end;  // how it ended
  // One sample of the program's resident memory, in kB, taken once `events`
  // events were sent: all of it, and its anonymous part (heaps and stacks, as
  // against pages of mapped files).
  struct Resident {
    long events, all, anonymous;
  };
  std::vector<Resident> rss;
  long faults = 0, hangs = 0;

  // Least-squares growth in kB per 10,000 events, past the first `warm`
  // events (the first clip brings in the sound library and its thread); NaN
  // when fewer than `span` events are covered. With a `floor` window, each
  // stretch of that many events counts only by its least sample: a clip in
  // flight holds its buffers for a moment, and what stays is the floor.
  double Growth(long warm, long span, long Resident::*part = &Resident::all, long floor = 0) const {
    std::vector<std::pair<long, long>> points;  // (events since the start, kB)
    long first = -1, last = -1;
    for (const Resident& sample : rss) {
      const long x = sample.events - startEvent;
      if (x < warm) continue;
      if (first < 0) first = x;
      last = x;
      if (floor > 0 && !points.empty() && (points.back().first - warm) / floor == (x - warm) / floor) {
        if (sample.*part < points.back().second) points.back() = {x, sample.*part};
        continue;
      }
      points.push_back({x, sample.*part});
    }
    if (points.size() < 3 || last - first < span) return std::nan("");
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [events, kb] : points) {
      const double x = static_cast<double>(events), y = static_cast<double>(kb);
      n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx) * 10000.0;
  }
};

// A field of /proc/PID/status in kB, or -1.
long StatusKb(pid_t pid, std::string_view field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
      return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}
long RssKb(pid_t pid) { return StatusKb(pid, "VmRSS"); }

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

// The kinds of clipboard a paste meets.
enum class Clip { NoOwner, Empty, Expression, Long, Unicode, Controls, Image, Vanishing, OwnCopy, Count };
const char* Name(Clip clip) {
  static const char* const names[] = {"none",     "empty", "expression", "long",     "unicode",
                                      "controls", "image", "vanishing",  "own-copy", "?"};
  return names[static_cast<int>(clip)];
}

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

class Soak {
 public:
  Soak(Display* dpy, Options options);
  int Run();

 private:
  // X input.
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

  // The events.
  void Event();
  void ClickEvent(Random& r);
  void DoubleEvent(Random& r);
  void SlideEvent(Random& r);
  void FollowWindow(const Control* pressed, Point grabbed);
  void MenuEvent(Random& r, int how);
  void TypeEvent(Random& r);
  void PasteEvent(Random& r);
  void ExitEvent(Random& r);
  void ChooseInMenu(Window menu, int choice, bool byKeys, Random& r);
  int ActiveItem(Window menu);
  bool MenuImage(Window menu, std::vector<unsigned long>& pixels, int& w, int& h);

  // Watching the program.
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
  bool StartProgram();
  void Reap();
  void Ended(int status, const char* cause = nullptr);
  void Hung();
  void Note(const std::string& what, bool withRecent = true);
  void ExpectExit(const char* how);
  void Observe(bool wantRead, bool copyEvent, KeySym copyKey);

  // The clipboard.
  void Own(Clip kind, std::string text);
  void Disown();
  void ServeRequest(const XSelectionRequestEvent& request);
  Reading Read(KeySym key = XK_c, bool control = true, bool shift = false);
  bool FetchClipboard(std::string& text);
  void CloseVanishing();
  void PumpVanishing();
  static bool DisplayLike(const std::string& text);

  // Learning the face.
  bool Calibrate();
  bool LearnMenu();
  bool Probe(Control& c);

  // The screen reader's view (msaa_probe watch).
  void FollowProbe(bool settled);
  void Remember(const std::string& display);

  // Reports.
  void StartServer();
  void KillServer();
  void ServiceServer();
  void CountStreams();
  void Sample();
  void CountSanitizerLines();
  void Report();
  void Summary();

  Display* dpy_;
  Window root_;
  Options o_;
  Random actions_, reactions_;
  soak::Model model_;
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

  Atom netWmPid_, wmProtocols_, netWmPing_, clipboard_, utf8_, targets_, text_, png_, plain_, readProp_, incr_;
  Window clipWin_ = 0;
  Display* vanishing_ = nullptr;  // an owner that goes when asked
  Window vanishingWin_ = 0;
  bool owned_ = false;  // the soak owns the clipboard
  Clip ownedKind_ = Clip::NoOwner;
  std::string ownedText_;
  bool cleared_ = false;  // the soak lost the clipboard since it took it
  int fixesEvent_ = 0;
  long claims_ = 0;           // the clipboard taken by another client
  long served_ = 0;           // requests the soak answered as the clipboard's owner
  bool programOwns_ = false;  // the program's own copy is on it
  std::string programText_;
  std::optional<std::string> fetched_;
  bool fetchDone_ = false;
  std::string fetchProblem_;  // why the last fetch brought no text
  long fetchesAgain_ = 0;     // requests for the clipboard's text asked again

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

Soak::Soak(Display* dpy, Options options)
    : dpy_(dpy),
      root_(DefaultRootWindow(dpy)),
      o_(std::move(options)),
      actions_(o_.seed),
      reactions_(o_.seed ^ 0x5eed5eed5eedULL),
      model_('.') {
  netWmPid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
  wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  netWmPing_ = XInternAtom(dpy_, "_NET_WM_PING", False);
  clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
  utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
  targets_ = XInternAtom(dpy_, "TARGETS", False);
  text_ = XInternAtom(dpy_, "TEXT", False);
  png_ = XInternAtom(dpy_, "image/png", False);
  plain_ = XInternAtom(dpy_, "text/plain;charset=utf-8", False);
  readProp_ = XInternAtom(dpy_, "NIMBREL_SOAK_READ", False);
  incr_ = XInternAtom(dpy_, "INCR", False);
  // Top-level windows coming and going, and the answers to pings, which
  // come back to the root.
  XSelectInput(dpy_, root_, SubstructureNotifyMask | StructureNotifyMask);
  clipWin_ = XCreateSimpleWindow(dpy_, root_, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(dpy_, clipWin_, PropertyChangeMask);
  // Every new owner of the clipboard, the program taking it again too.
  int fixesError = 0;
  if (XFixesQueryExtension(dpy_, &fixesEvent_, &fixesError)) {
    XFixesSelectSelectionInput(dpy_, root_, clipboard_, XFixesSetSelectionOwnerNotifyMask);
  }
  XSync(dpy_, False);
  if (o_.killEvery <= 0) o_.killEvery = std::max(1L, o_.events / 20);
  nextKill_ = std::max(1L, o_.killEvery / 2);
  for (std::size_t i = 0; i < layout::kStoredOrder.size(); ++i) {
    const layout::StoredControl& stored = layout::kStoredOrder[i];
    if (stored.kind != layout::ControlKind::Image) continue;
    // The face picture lies under everything; every other image is a hotspot.
    if (stored.bounds.width == layout::kFaceWidth && stored.bounds.height == layout::kFaceHeight) continue;
    controls_.push_back({i, RectOf(stored.bounds)});
  }
}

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

std::string RandomText(Random& r, std::string_view alphabet, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out += alphabet[static_cast<std::size_t>(r.Pick(static_cast<int>(alphabet.size())))];
  return out;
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
  const long served = served_;
  if (kind != Clip::OwnCopy) Own(kind, text);
  if (o_.windows && kind != Clip::OwnCopy) {
    // Wine learns of a new owner by itself, a moment later, and asks it what
    // it holds; a paste before that would still get the clipboard it had.
    const auto start = Clock::now();
    while (MsSince(start) < (kind == Clip::NoOwner ? 300 : 3000) && served_ == served &&
           !(kind == Clip::Vanishing && !vanishing_)) {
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
// After an event: waits for a box the model expects, reads the display when
// the model asks for it (or by chance), and holds what it found against the
// model.
void Soak::Observe(bool wantRead, bool copyEvent, KeySym copyKey) {
  if (!app_) return;
  const std::string expected = model_.Describe();
  bool read = wantRead || copyEvent || model_.NeedsRead();
  bool boxSeen = false, boxKnown = false;
  if (model_.AnyBox()) {
    boxSeen = WaitBox(model_.AllBox() ? 8000 : 1000);
    // Only a read tells that no box came.
    if (boxSeen || model_.AllBox()) boxKnown = true;
    if (!boxSeen) read = true;
  }
  std::optional<std::string> shown;
  if (read && !boxSeen && app_) {
    const Reading got = copyEvent ? Read(copyKey, true, false) : Read();
    if (got.what == Reading::Box) {
      boxSeen = boxKnown = true;
    } else if (got.what == Reading::Text) {
      boxKnown = true;
      shown = got.text;
    }
  }
  if (!app_) return;
  if (boxKnown && !model_.SawBox(boxSeen)) {
    ++wrongBoxes_;
    Note(boxSeen ? "an error box came after " + current_ + "; the model expected " + expected
                 : "no error box came after " + current_ + "; the model expected " + expected);
  }
  if (boxSeen) {
    ++boxesExpected_;
    AnswerBoxes();
    if (read && app_) {
      const Reading got = Read();
      if (got.what == Reading::Text) shown = got.text;
    }
  }
  if (shown) {
    const std::string before = model_.Describe();
    if (!model_.Read(*shown)) {
      ++wrongDisplays_;
      Note("the display shows \"" + *shown + "\" after " + current_ + "; the model expected " + before);
    }
  }
  for (const soak::Calc& c : model_.Candidates())
    if (c.displayKnown) Remember(c.display);
  if (!o_.probe.empty()) FollowProbe(shown.has_value());
}

// A display the model has held, which a screen reader may have been told:
// the 200 held last, a display held again counting as new.
void Soak::Remember(const std::string& display) {
  const auto held = std::find(shownHistory_.begin(), shownHistory_.end(), display);
  if (held != shownHistory_.end()) shownHistory_.erase(held);
  shownHistory_.push_back(display);
  if (shownHistory_.size() > 200) shownHistory_.pop_front();
}

bool Soak::DisplayLike(const std::string& text) {
  if (text.size() > soak::kDisplayLimit) return false;
  for (const char c : text)
    if (!std::strchr("0123456789-E.,", c)) return false;
  return true;
}

// Reads the display as a user would: takes the clipboard, copies (Ctrl+C,
// or the key given) and asks for what the program put there. The program has
// handled every event sent before once it has taken the clipboard; a box up
// takes the copy itself, and its text is no display.
Reading Soak::Read(KeySym key, bool control, bool shift) {
  ++reads_;
  Reading out;
  PointerIntoWindow();
  Pump();
  const long claims = claims_;
  Type(key, shift, control);
  const auto start = Clock::now();
  Clock::time_point boxSince{};
  bool boxUp = false;
  while (MsSince(start) < 10000 && claims_ == claims) {
    Pump();
    Scan();
    Reap();
    if (!app_) return out;
    if (!boxes_.empty() && !boxUp) boxUp = true, boxSince = Clock::now();
    if (boxUp && MsSince(boxSince) > 1500) break;
    SleepMs(1);
  }
  if (claims_ == claims) {
    if (!boxes_.empty()) {
      out.what = Reading::Box;
      return out;
    }
    // An empty display: there is nothing to copy.
    bool empty = false;
    for (const soak::Calc& c : model_.Candidates()) empty |= c.displayKnown && c.display.empty();
    if (empty) {
      out.what = Reading::Text;
      return out;
    }
    ++readsFailed_;
    Note("a copy (" + std::string(XKeysymToString(key)) + ") after " + current_ +
         " did not reach the clipboard within 10 s");
    return out;
  }
  std::string text;
  if (!FetchClipboard(text)) {
    if (!app_ || exitExpected_) return out;
    ++readsFailed_;
    Note("the program's clipboard could not be read (" + fetchProblem_ + ") after " + current_);
    return out;
  }
  programOwns_ = true;
  programText_ = text;
  if (!DisplayLike(text)) {
    Pump();
    Scan();
    if (!boxes_.empty()) {
      out.what = Reading::Box;
      return out;
    }
  }
  out.what = Reading::Text;
  out.text = text;
  return out;
}

// Asks the clipboard's owner for its text, for 10 s. Wine's bridge now and
// then leaves a request unanswered, or refuses it while the clipboard is open
// a moment: there it is asked again every 2 s (after a refusal, 50 ms later),
// as a user pastes again; the summary counts those.
bool Soak::FetchClipboard(std::string& text) {
  const int askMs = o_.windows ? 2000 : 10000;
  const auto start = Clock::now();
  for (int ask = 0; MsSince(start) < 10000; ++ask) {
    if (ask > 0) ++fetchesAgain_;
    fetchDone_ = false;
    fetched_.reset();
    fetchProblem_ = "no answer within 10 s";
    XDeleteProperty(dpy_, clipWin_, readProp_);
    XConvertSelection(dpy_, clipboard_, utf8_, readProp_, clipWin_, CurrentTime);
    XFlush(dpy_);
    const auto asked = Clock::now();
    while (!fetchDone_ && MsSince(asked) < askMs && MsSince(start) < 10000) {
      Pump();
      Reap();
      if (!app_) return false;
      SleepMs(1);
    }
    if (fetched_) {
      text = *fetched_;
      return true;
    }
    if (!o_.windows) break;
    if (fetchDone_) SleepMs(50);
  }
  return false;
}

void Soak::CloseVanishing() {
  if (!vanishing_) return;
  XCloseDisplay(vanishing_);
  vanishing_ = nullptr;
}

// The owner that vanishes: asked for its text, it goes without an answer.
void Soak::PumpVanishing() {
  while (vanishing_ && XPending(vanishing_)) {
    XEvent event;
    XNextEvent(vanishing_, &event);
    if (event.type == SelectionRequest) CloseVanishing();
  }
}

void Soak::Own(Clip kind, std::string text) {
  CloseVanishing();
  programOwns_ = false;
  if (kind == Clip::Vanishing) {
    vanishing_ = XOpenDisplay(nullptr);
    if (!vanishing_) return;
    vanishingWin_ = XCreateSimpleWindow(vanishing_, DefaultRootWindow(vanishing_), -10, -10, 1, 1, 0, 0, 0);
    XSetSelectionOwner(vanishing_, XInternAtom(vanishing_, "CLIPBOARD", False), vanishingWin_, CurrentTime);
    XSync(vanishing_, False);
    owned_ = false;
    return;
  }
  XSetSelectionOwner(dpy_, clipboard_, clipWin_, CurrentTime);
  if (kind == Clip::NoOwner) {
    XSetSelectionOwner(dpy_, clipboard_, None, CurrentTime);
    owned_ = false;
  } else {
    owned_ = XGetSelectionOwner(dpy_, clipboard_) == clipWin_;
  }
  XSync(dpy_, False);
  ownedKind_ = kind;
  ownedText_ = std::move(text);
}

void Soak::ServeRequest(const XSelectionRequestEvent& request) {
  ++served_;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = dpy_;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  const Atom property = request.property == None ? request.target : request.property;
  const bool image = ownedKind_ == Clip::Image;
  bool ascii = true;
  for (const char c : ownedText_) ascii &= static_cast<unsigned char>(c) < 0x80;
  if (request.owner == clipWin_ && request.selection == clipboard_ && owned_) {
    if (request.target == targets_) {
      std::vector<Atom> offered{targets_};
      if (image) {
        offered.push_back(png_);
      } else {
        offered.insert(offered.end(), {utf8_, plain_, text_});
        if (ascii) offered.push_back(XA_STRING);
      }
      XChangeProperty(dpy_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
      reply.property = property;
    } else if (image && request.target == png_) {
      static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
      XChangeProperty(dpy_, request.requestor, property, png_, 8, PropModeReplace, png, sizeof png);
      reply.property = property;
    } else if (!image && (request.target == utf8_ || request.target == plain_ || request.target == text_ ||
                          (request.target == XA_STRING && ascii))) {
      const Atom type = request.target == text_ ? utf8_ : request.target;
      XChangeProperty(dpy_, request.requestor, property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(ownedText_.data()), static_cast<int>(ownedText_.size()));
      reply.property = property;
    }
  }
  XSendEvent(dpy_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(dpy_);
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
void Soak::ExpectExit(const char* how) {
  exitExpected_ = true;
  const auto start = Clock::now();
  while (app_ && MsSince(start) < 10000) {
    Reap();
    if (!app_) break;
    Pump();
    Scan();
    SleepMs(5);
  }
  if (app_) {
    ++exitsIgnored_;
    Note(std::string("the program did not end after ") + how);
  }
  exitExpected_ = false;
}

void Soak::Pump() {
  PumpVanishing();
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
      case SelectionRequest:
        ServeRequest(event.xselectionrequest);
        break;
      case SelectionClear:
        if (event.xselectionclear.window == clipWin_) owned_ = false, cleared_ = true;
        break;
      case SelectionNotify:
        if (event.xselection.requestor != clipWin_) break;
        fetchDone_ = true;
        fetchProblem_ = "the owner refused";
        if (event.xselection.property != None) {
          Atom type = None;
          int format = 0;
          unsigned long n, after;
          unsigned char* data = nullptr;
          if (XGetWindowProperty(dpy_, clipWin_, readProp_, 0, 1 << 20, True, AnyPropertyType, &type, &format, &n,
                                 &after, &data) == Success &&
              type != incr_ && format == 8) {
            fetched_ = std::string(reinterpret_cast<char*>(data), n);
          } else {
            fetchProblem_ = "an answer of format " + std::to_string(format) + (type == incr_ ? ", INCR" : "");
          }
          if (data) XFree(data);
        }
        break;
      default:
        if (fixesEvent_ && event.type == fixesEvent_ + XFixesSelectionNotify) {
          const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
          if (notify.owner != None && notify.owner != clipWin_ && notify.owner != vanishingWin_) ++claims_;
        }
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
  model_.Reset();
  // The empty display of a window just shown, before any key.
  Remember(model_.Candidates().front().display);
  focus_ = 0;
  reading_ = false;
  programOwns_ = false;
  lastPress_ = {};
  const auto start = Clock::now();
  while (MsSince(start) < 60000 && !stopRequested) {
    Pump();
    Scan();
    if (main_) break;
    Reap();
    if (!app_) return false;
    SleepMs(5);
  }
  if (!main_) {
    ++startFailures_;
    Note("the window did not appear within 60 s");
    Ended(Stop(app_), "no window");
    return false;
  }
  Rect r;
  if (Geometry(main_, r)) origin_ = {r.x, r.y};
  home_ = origin_;
  // The window takes input once it has painted and answers.
  for (int i = 0; i < 100 && app_; ++i) {
    if (Ping(200)) break;
  }
  SleepMs(300);
  return app_ != 0;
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
      Note("the program ended by itself with status 0 (" + current_ + ")");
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
  ++lives_.back().hangs;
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
  ++faultCount_;
  if (!lives_.empty()) ++lives_.back().faults;
  const std::string line =
      "event " + std::to_string(events_) + " (process " + std::to_string(lives_.size()) + "): " + what;
  std::fprintf(stderr, "x_soak: %s\n", line.c_str());
  if (withRecent) {
    for (const std::string& event : recent_) std::fprintf(stderr, "x_soak:   before: %s\n", event.c_str());
  }
  if (faults_.size() < 50) faults_.push_back(line);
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

// What a screen reader was told (msaa_probe watch: `display "TEXT" focus N`
// lines): each display must be one the model has held, each focus one it
// has had; one that is not yet may still come, and is checked again after
// the next read.
void Soak::FollowProbe(bool settled) {
  std::ifstream in(o_.probe, std::ios::binary);
  in.seekg(probeOffset_);
  std::string chunk((std::istreambuf_iterator<char>(in)), {});
  probeOffset_ += static_cast<std::streamoff>(chunk.size());
  probeTail_ += chunk;
  std::size_t start = 0, end;
  auto known = [&](const std::string& text) {
    if (std::find(shownHistory_.begin(), shownHistory_.end(), text) != shownHistory_.end()) return true;
    for (const soak::Calc& c : model_.Candidates())
      if (!c.displayKnown || c.display == text) return true;
    return false;
  };
  std::vector<std::string> pending;
  for (const std::string& text : probePending_) {
    if (known(text)) {
      ++probeChecked_;
    } else if (settled) {
      ++probeWrong_;
      Note("a screen reader was told the display shows \"" + text + "\", which it never did");
    } else {
      pending.push_back(text);
    }
  }
  probePending_ = std::move(pending);
  while ((end = probeTail_.find('\n', start)) != std::string::npos) {
    const std::string line = probeTail_.substr(start, end - start);
    start = end + 1;
    ++probeLines_;
    const std::size_t open = line.find('"'), close = line.rfind('"');
    if (line.rfind("display ", 0) != 0 || open == close) continue;
    const std::string text = line.substr(open + 1, close - open - 1);
    if (known(text)) {
      ++probeChecked_;
    } else {
      probePending_.push_back(text);
    }
    const std::size_t at = line.find(" focus ", close);
    if (at == std::string::npos) continue;
    const long id = std::atol(line.c_str() + at + 7);
    if (id <= 0) continue;
    const std::size_t index = static_cast<std::size_t>(id - 1);
    if (index != focus_ && std::find(focusHistory_.begin(), focusHistory_.end(), index) == focusHistory_.end()) {
      ++probeWrong_;
      Note("a screen reader was told the focus is on child " + std::to_string(id) + ", where it has not been", false);
    }
  }
  probeTail_.erase(0, start);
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
  if (kb > 0) lives_.back().rss.push_back({events_, kb, StatusKb(app_, "RssAnon")});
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
  if (app_ && !o_.smapsDir.empty()) {
    // For bench/soak/smaps_growth.py, which tells which mappings grew.
    std::ifstream in("/proc/" + std::to_string(app_) + "/smaps", std::ios::binary);
    std::ofstream out(
        o_.smapsDir + "/process" + std::to_string(lives_.size()) + "-events" + std::to_string(events_) + ".smaps",
        std::ios::binary);
    out << in.rdbuf();
  }
  char growth[64] = "-";
  if (app_) {
    const Lifetime& life = lives_.back();
    const double g = life.Growth(1000, 3000);
    if (!std::isnan(g)) std::snprintf(growth, sizeof growth, "%.0f", g);
  }
  std::printf(
      "events %ld reads %ld boxes %ld exits %ld crashes %ld hangs %ld faults %ld sanitizer %ld rss_kb %ld "
      "growth_kb_per_10k %s (process %zu, %ld events old) server_kills %ld streams_max %ld elapsed_s %.0f\n",
      events_, reads_, boxesSeen_, exits_, crashes_, hangs_, faultCount_, sanitizer_, rss, growth, lives_.size(),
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
  static const char* const kinds[] = {"click",  "double", "slide", "right", "right-double", "menu-key",
                                      "middle", "wheel",  "typed", "paste", "copy"};
  std::printf("  events by kind:");
  for (int i = 0; i < 11; ++i) std::printf(" %s %ld", kinds[i], kinds_[i]);
  std::printf("\n  pastes by clipboard:");
  for (int i = 0; i < static_cast<int>(Clip::Count); ++i)
    std::printf(" %s %ld", Name(static_cast<Clip>(i)), pastes_[i]);
  std::printf("\n  display reads %ld (failed %ld, asked again %ld), wrong displays %ld, wrong boxes %ld, forks %ld\n",
              reads_, readsFailed_, fetchesAgain_, wrongDisplays_, wrongBoxes_, forks_);
  std::printf("  error boxes %ld (expected and answered %ld, answered %ld, stuck %ld)\n", boxesSeen_, boxesExpected_,
              boxesAnswered_, boxesStuck_);
  std::printf("  menus opened %ld, missing %ld, stuck %ld; chosen:", menusSeen_, menusMissing_, menusStuck_);
  for (int item = 0; item < kMenuItems; ++item) {
    const std::string_view name = MenuItemAt(item).spokenName;
    std::printf("%s %.*s %ld", item == 0 ? "" : ",", static_cast<int>(name.size()), name.data(), menuChoices_[item]);
  }
  std::printf(", escape %ld, outside %ld\n", menuChoices_[kMenuEscape], menuChoices_[kMenuOutside]);
  std::printf("  window moves by a slide on the picture %ld\n", windowMoves_);
  std::printf("  exits %ld (unexpected %ld, exit ignored %ld), crashes %ld, hangs %ld, start failures %ld\n", exits_,
              unexpectedExits_, exitsIgnored_, crashes_, hangs_, startFailures_);
  if (!o_.probe.empty()) {
    std::printf("  screen reader's view: %ld lines, %ld displays checked, %ld wrong\n", probeLines_, probeChecked_,
                probeWrong_);
  }
  std::printf("  faults %ld\n", faultCount_);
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
  double weighted = 0, weight = 0, worst = -1e9, weightedFloor = 0, weightFloor = 0;
  for (std::size_t i = 0; i < lives_.size(); ++i) {
    const Lifetime& life = lives_[i];
    const long end = life.endEvent < 0 ? events_ : life.endEvent;
    const double g = life.Growth(1000, 3000);
    const double anonymous = life.Growth(1000, 3000, &Lifetime::Resident::anonymous);
    const double floor = life.Growth(1000, 3000, &Lifetime::Resident::all, kFloorWindow);
    const double anonymousFloor = life.Growth(1000, 3000, &Lifetime::Resident::anonymous, kFloorWindow);
    const long first = life.rss.empty() ? -1 : life.rss.front().all;
    const long last = life.rss.empty() ? -1 : life.rss.back().all;
    const auto rounded = [](double v) { return std::isnan(v) ? std::string("-") : std::to_string(std::lround(v)); };
    std::printf(
        "    %2zu: events %6ld..%6ld (%6ld)  faults %ld  hangs %ld  rss_kb %6ld -> %6ld  growth_kb_per_10k %s "
        "(anonymous %s; of the floor %s, anonymous %s)  ended: %s\n",
        i + 1, life.startEvent, end, end - life.startEvent, life.faults, life.hangs, first, last, rounded(g).c_str(),
        rounded(anonymous).c_str(), rounded(floor).c_str(), rounded(anonymousFloor).c_str(),
        life.end.empty() ? "still running" : life.end.c_str());
    if (!std::isnan(g)) {
      weighted += g * static_cast<double>(end - life.startEvent);
      weight += static_cast<double>(end - life.startEvent);
      worst = std::max(worst, g);
    }
    if (!std::isnan(floor)) {
      weightedFloor += floor * static_cast<double>(end - life.startEvent);
      weightFloor += static_cast<double>(end - life.startEvent);
    }
  }
  if (weight > 0) {
    std::printf("  rss growth per 10k events within a process: mean %.0f kB (weighted by events), largest %.0f kB\n",
                weighted / weight, worst);
  }
  if (weightFloor > 0) {
    std::printf("  of the floor (the least of each %ld events): mean %.0f kB (weighted by events)\n", kFloorWindow,
                weightedFloor / weightFloor);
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
      if (!StartProgram()) {
        if (startFailures_ > 5) break;
        continue;
      }
      if (!learnt_ && !Calibrate()) {
        Note("the face could not be learnt", false);
        break;
      }
      continue;
    }
    if (events_ % 100 == 0) Sample();
    if (events_ % 250 == 0 && !o_.server.empty()) CountStreams();
    if (events_ % 2000 == 0 && !Ping(10000)) {
      Hung();
      continue;
    }
    Event();
    recent_.push_back(std::to_string(events_) + " " + current_ + " -> " + model_.Describe());
    if (recent_.size() > 12) recent_.pop_front();
    ++events_;
    // A kill that falls while the server is still down waits for it.
    if (server_ && events_ >= nextKill_) {
      KillServer();
      nextKill_ += o_.killEvery;
    }
    if (events_ % o_.reportEvery == 0) Report();
    SleepMs(actions_.Between(1, 4));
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
  return crashes_ > 0 || hangs_ > 0 || sanitizer_ > 0 || faultCount_ > 0 ? 1 : 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: x_soak [--events N] [--seed S] [--exit-every E] [--kill-every K] [--restart-ms MS]\n"
               "              [--report-every R] [--check-every C] [--stderr FILE] [--server-log FILE]\n"
               "              [--sound-socket PATH] [--probe FILE] [--smaps DIR] [--edition linux|windows]\n"
               "              PROGRAM [ARG ...] [-- SERVER [ARG ...]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A line at a time, for a run followed through a log.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
    else if (flag == "--check-every")
      o.checkEvery = std::atoi(value);
    else if (flag == "--stderr")
      o.stderrPath = value;
    else if (flag == "--server-log")
      o.serverLog = value;
    else if (flag == "--sound-socket")
      o.soundSocket = value;
    else if (flag == "--probe")
      o.probe = value;
    else if (flag == "--smaps")
      o.smapsDir = value;
    else if (flag == "--edition" && (std::strcmp(value, "linux") == 0 || std::strcmp(value, "windows") == 0))
      o.windows = std::strcmp(value, "windows") == 0;
    else
      return Usage();
  }
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) o.program.push_back(argv[i]);
  if (i < argc) {
    for (++i; i < argc; ++i) o.server.push_back(argv[i]);
  }
  if (o.program.empty() || o.events <= 0 || o.exitEvery <= 0 || o.reportEvery <= 0 || o.checkEvery <= 0) return Usage();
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
  signal(SIGPIPE, SIG_IGN);

  Soak soak(dpy, std::move(o));
  const int status = soak.Run();
  XCloseDisplay(dpy);
  return status;
}

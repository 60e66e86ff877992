// Watches a desktop program start as an X client sees it, on a bare X server
// (Xvfb with no window manager):
//
//   x_probe start [--idle SECONDS] PROGRAM [ARG ...]
//     starts PROGRAM and prints, as "key value" lines:
//       first_paint_ms  exec to the first frame of its first top-level window
//                       with painted content (two or more colours in it)
//       rss_kb pss_kb   one second later, the memory of the process that
//                       owns that window (its _NET_WM_PID, as Qt and Wine
//                       set it; else PROGRAM's own): under Wine the Windows
//                       program's process, not the loader, wineserver or
//                       the prefix's services (/proc/PID/smaps_rollup)
//       uss_kb          of that memory, the pages no other process shares
//                       (Private_Clean + Private_Dirty): unlike PSS, not
//                       lowered by other programs of the same libraries
//       idle_cpu_ms     CPU time it then uses over SECONDS idle seconds
//                       (five unless told; none are waited for with 0)
//     and stops PROGRAM by its process id.
//
//   x_probe clicks COUNT PROGRAM
//     starts the calculator PROGRAM (window at 256,140), clicks its keys
//     COUNT times through XTest (clear, then 1 to 9, over and over, so every
//     click changes the display) and prints each time from the button's
//     release to the repainted display, then the percentiles.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // windows come and go

pid_t Start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Whether a window's image holds two or more colours: painted, not merely
// mapped (an unpainted window shows one background colour or the root's).
bool Painted(Display* dpy, Window w) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(dpy, w, &attrs) || attrs.map_state != IsViewable) return false;
  if (attrs.width < 32 || attrs.height < 32) return false;  // leader and helper windows
  XImage* image = XGetImage(dpy, w, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool more = false;
  for (int y = 0; y < attrs.height && !more; y += 2) {
    for (int x = 0; x < attrs.width && !more; x += 2) more = XGetPixel(image, x, y) != first;
  }
  XDestroyImage(image);
  return more;
}

struct Paint {
  double ms;      // from the start
  Window window;  // the window painted
};

// Top-level windows mapped so far, in map order.
std::optional<Paint> WaitFirstPaint(Display* dpy, Clock::time_point start, pid_t pid, double timeoutMs) {
  std::vector<Window> mapped;
  while (MsSince(start) < timeoutMs) {
    while (XPending(dpy)) {
      XEvent event;
      XNextEvent(dpy, &event);
      if (event.type == MapNotify) mapped.push_back(event.xmap.window);
    }
    for (Window w : mapped) {
      if (Painted(dpy, w)) return Paint{MsSince(start), w};
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return std::nullopt;
}

// The process that says it owns `window` (_NET_WM_PID), or `fallback`.
pid_t WindowOwner(Display* dpy, Window window, pid_t fallback) {
  const Atom property = XInternAtom(dpy, "_NET_WM_PID", True);
  if (property == None) return fallback;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  pid_t owner = fallback;
  if (XGetWindowProperty(dpy, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 1) {
    const auto pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (pid > 0 && kill(pid, 0) == 0) owner = pid;
  }
  if (data) XFree(data);
  return owner;
}

long SmapsField(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return -1;
}

double CpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
  double utime = 0, stime = 0;
  fields >> utime >> stime;
  return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int StartCommand(Display* dpy, int idleSeconds, char** argv) {
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);
  const auto start = Clock::now();
  const pid_t pid = Start(argv);
  const auto painted = WaitFirstPaint(dpy, start, pid, 60000);
  if (!painted) {
    std::fprintf(stderr, "x_probe: %s painted no window\n", argv[0]);
    Stop(pid);
    return 1;
  }
  const pid_t owner = WindowOwner(dpy, painted->window, pid);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long rss = SmapsField(owner, "Rss:");
  const long pss = SmapsField(owner, "Pss:");
  const long uss = SmapsField(owner, "Private_Clean:") + SmapsField(owner, "Private_Dirty:");
  const double cpuBefore = CpuMs(owner);
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const double idleCpu = CpuMs(owner) - cpuBefore;
  Stop(pid);
  std::printf("first_paint_ms %.1f\nrss_kb %ld\npss_kb %ld\nuss_kb %ld\nidle_cpu_ms %.0f\n", painted->ms, rss, pss, uss,
              idleCpu);
  return 0;
}

// The display window's middle band, in screen coordinates.
constexpr int kDisplayX = 256 + 140, kDisplayY = 140 + 80, kDisplayW = 270, kDisplayH = 60;

std::vector<unsigned long> Grab(Display* dpy) {
  XImage* image =
      XGetImage(dpy, DefaultRootWindow(dpy), kDisplayX, kDisplayY, kDisplayW, kDisplayH, AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (!image) return pixels;
  pixels.reserve(kDisplayW * kDisplayH);
  for (int y = 0; y < kDisplayH; ++y) {
    for (int x = 0; x < kDisplayW; ++x) pixels.push_back(XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return pixels;
}

int ClicksCommand(Display* dpy, int count, char** argv) {
  int eventBase, errorBase, major, minor;
  if (!XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
    std::fprintf(stderr, "x_probe: the X server has no XTest\n");
    return 1;
  }
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  XSync(dpy, False);
  const pid_t pid = Start(argv);
  if (!WaitFirstPaint(dpy, Clock::now(), pid, 60000)) {
    Stop(pid);
    return 1;
  }
  // Clear, then 1 to 9: each click changes the display.
  const int keys[10][2] = {{165, 346}, {166, 196}, {238, 196}, {312, 196}, {166, 245},
                           {238, 245}, {312, 245}, {166, 296}, {238, 296}, {312, 295}};
  std::vector<double> ms;
  for (int i = 0; i < count; ++i) {
    const auto& key = keys[i % 10];
    const auto before = Grab(dpy);
    XTestFakeMotionEvent(dpy, -1, 256 + key[0], 140 + key[1], CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XSync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XSync(dpy, False);
    const auto released = Clock::now();
    bool changed = false;
    while (MsSince(released) < 2000 && !changed) changed = Grab(dpy) != before;
    if (!changed) {
      std::fprintf(stderr, "x_probe: click %d did not change the display\n", i);
      Stop(pid);
      return 1;
    }
    ms.push_back(MsSince(released));
    // Well apart, so two clicks are never a double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  Stop(pid);
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
  std::printf("clicks %d\nclick_to_display_p50_ms %.2f\nclick_to_display_p99_ms %.2f\nclick_to_display_max_ms %.2f\n",
              count, at(0.5), at(0.99), ms.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int idleSeconds = 5;
  int first = 2;  // the program's argument
  if (command == "start" && argc > 3 && std::string(argv[2]) == "--idle") {
    idleSeconds = std::atoi(argv[3]);
    first = 4;
  }
  const bool ok = (command == "start" && argc > first && idleSeconds >= 0) ||
                  (command == "clicks" && argc > 3 && std::atoi(argv[2]) > 0);
  if (!ok) {
    std::fprintf(stderr,
                 "usage: x_probe start [--idle SECONDS] PROGRAM [ARG ...]\n       x_probe clicks COUNT PROGRAM\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "x_probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  const int status = command == "start" ? StartCommand(dpy, idleSeconds, argv + first)
                                        : ClicksCommand(dpy, std::atoi(argv[2]), argv + 3);
  XCloseDisplay(dpy);
  return status;
}

// x_soak: the X-level soak of the calculator (soak.h tells what it does and
// how its files divide the work).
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

#include "bench/soak/soak.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

void RequestStop(int) { soak::stopRequested = 1; }

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // windows come and go

int XServerGone(Display*) {
  std::fprintf(stderr, "x_soak: lost the X server\n");
  if (soak::programPid > 0) kill(soak::programPid, SIGKILL);
  if (soak::serverPid > 0) kill(soak::serverPid, SIGKILL);
  _exit(1);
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
  soak::Options o;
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

  soak::Soak soak(dpy, std::move(o));
  const int status = soak.Run();
  XCloseDisplay(dpy);
  return status;
}

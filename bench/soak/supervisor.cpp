// The run, and the processes it keeps: the program is started again
// whenever it ends (Exit chosen, or a crash), its status kept, and one whose
// window stops answering pings is a hang. Optionally the soak also owns a
// sound server, which it kills with SIGKILL now and then and brings back a
// little later.

#include "bench/soak/soak.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace soak {

namespace {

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

}  // namespace

Soak::Soak(Display* dpy, Options options)
    : dpy_(dpy),
      root_(DefaultRootWindow(dpy)),
      o_(std::move(options)),
      actions_(o_.seed),
      reactions_(o_.seed ^ 0x5eed5eed5eedULL),
      model_('.'),
      clipboard_(dpy) {
  netWmPid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
  wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  netWmPing_ = XInternAtom(dpy_, "_NET_WM_PING", False);
  // Top-level windows coming and going, and the answers to pings, which
  // come back to the root.
  XSelectInput(dpy_, root_, SubstructureNotifyMask | StructureNotifyMask);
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
    if (events_ % 100 == 0) lives_.back().Sample(app_, events_);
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
    lives_.back().Sample(app_, events_);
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

}  // namespace soak

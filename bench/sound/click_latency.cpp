// How fast a click is heard, and how fast a click silences the clip before it,
// measured on a running calculator from outside, as a user would meet it:
// clicks are injected with XTest and the sink's monitor is recorded with its
// arrival times, then each clip is found in the recording by correlation.
// Also how much CPU the calculator spends while it sits idle after a clip.
// Started by run_click_latency.sh, which brings up the X server, the sound
// server and the calculator:
//   sound_click_latency X Y PID [CLICKS [CUTS]]
// X, Y: the window's top-left corner on the screen; PID: the calculator.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <pulse/simple.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "resources/assets.h"
#include "tests/sound/clip_match.h"
#include "tests/sound/test_clips.h"

namespace {

using nimbrel::stand_in::FindClip;
using nimbrel::stand_in::kGoodMatch;

constexpr int kSinkRate = 44100;  // the null sink's own rate: recorded without resampling
constexpr int kClipRate = 11025;
constexpr int kDecimate = kSinkRate / kClipRate;

double Now() {  // seconds on the monotonic clock
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "sound_click_latency: %s\n", why.c_str());
  std::exit(1);
}

// Records the monitor at the sink's rate, noting when each fragment arrived.
class Recorder {
 public:
  Recorder() {
    const pa_sample_spec format{PA_SAMPLE_S16LE, kSinkRate, 2};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.fragsize = kFragmentFrames * 4;
    int error = 0;
    stream_ = pa_simple_new(nullptr, "Nimbrel benchmark", PA_STREAM_RECORD, "nimbrel_test.monitor", "sink monitor",
                            &format, nullptr, &attr, &error);
    if (!stream_) Fail("cannot record the sink's monitor");
    thread_ = std::thread([this] { Run(); });
  }
  ~Recorder() {
    Stop();
    pa_simple_free(stream_);
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  // The recording, mono at the clips' rate.
  std::vector<float> Mono() const {
    std::vector<float> out(frames_.size() / kDecimate);
    for (std::size_t i = 0; i < out.size(); ++i) {
      float sum = 0;
      for (int k = 0; k < kDecimate; ++k) sum += frames_[i * kDecimate + k];
      out[i] = sum / kDecimate;
    }
    return out;
  }

 private:
  static constexpr std::size_t kFragmentFrames = kSinkRate / 200;  // 5 ms

  void Run() {
    std::vector<std::int16_t> buffer(kFragmentFrames * 2);
    while (!stop_) {
      int error = 0;
      if (pa_simple_read(stream_, buffer.data(), buffer.size() * 2, &error) < 0) Fail("recording failed");
      const double arrived = Now();
      for (std::size_t i = 0; i < kFragmentFrames; ++i) {
        frames_.push_back((buffer[2 * i] + buffer[2 * i + 1]) / 65536.0f);
      }
      arrivals_.push_back({arrived, frames_.size()});
    }
  }

  pa_simple* stream_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::vector<float> frames_;

 public:
  // When each fragment arrived, and the sink frame it ended before.
  std::vector<std::pair<double, std::size_t>> arrivals_;
};

struct Key {
  int x, y;  // middle of the painted key, in window coordinates
  int clip;
};
const Key kDigits[] = {{166, 196, 1}, {238, 196, 2}, {312, 196, 3}, {166, 245, 4}, {238, 245, 5},
                       {312, 245, 6}, {166, 296, 7}, {238, 296, 8}, {312, 295, 9}};
const Key kFigure{52, 250, 16};
const Key kSeven{166, 296, 7};

// Presses and releases the left button on a key; returns when the release,
// which fires the click, went to the X server.
double Click(Display* display, int winX, int winY, const Key& key) {
  XTestFakeMotionEvent(display, -1, winX + key.x, winY + key.y, 0);
  XTestFakeButtonEvent(display, 1, True, 0);
  XSync(display, False);
  Sleep(0.03);
  XTestFakeButtonEvent(display, 1, False, 0);
  XFlush(display);
  const double at = Now();
  XSync(display, False);
  return at;
}

std::vector<float> ClipSamples(int clip) { return nimbrel::stand_in::MonoSamples(nimbrel::ClipResource(clip)); }

std::vector<float> Prefix(const std::vector<float>& clip, double seconds) {
  return {clip.begin(), clip.begin() + std::min<std::size_t>(clip.size(), seconds * kClipRate)};
}

// The recording, with when each of its samples was due at the sink. The null
// sink mixes a block when the block's first sample is due and the monitor
// hands the block on at once, in fragments that arrive together; so the
// sink's clock is the arrival of a block less the time its first sample
// stands for, at its soonest (the hand-over adds, never takes away). The
// clock is read near each sample, as a rewind of the sink can shift it.
struct Timeline {
  std::vector<float> samples;  // mono at the clips' rate
  std::vector<std::pair<double, std::size_t>> arrivals;

  double Time(std::size_t i) const {
    const double frame = static_cast<double>(i * kDecimate);
    double origin = std::numeric_limits<double>::max();
    for (std::size_t k = 0; k < arrivals.size(); ++k) {
      const bool blockStarts = k == 0 || arrivals[k].first - arrivals[k - 1].first > 0.001;
      const double start = k == 0 ? 0.0 : static_cast<double>(arrivals[k - 1].second);
      if (blockStarts && std::abs(start - frame) < 2.0 * kSinkRate) {
        origin = std::min(origin, arrivals[k].first - start / kSinkRate);
      }
    }
    return origin + frame / kSinkRate;
  }
  std::size_t At(double t) const {  // the first sample that arrived at t or later
    const auto it = std::lower_bound(arrivals.begin(), arrivals.end(), t,
                                     [](const auto& a, double when) { return a.first < when; });
    const std::size_t frame = it == arrivals.begin() ? 0 : std::prev(it)->second;
    return std::min(samples.size(), frame / kDecimate);
  }
};

// Where the clip starts within [from, to) of the recording; -1 when not there.
long Locate(const Timeline& rec, const std::vector<float>& clip, double from, double to) {
  const std::size_t lo = rec.At(from);
  const std::size_t hi = std::min(rec.samples.size(), rec.At(to) + clip.size());
  if (hi <= lo + clip.size()) return -1;
  const auto match = FindClip(std::span(rec.samples).subspan(lo, hi - lo), clip);
  return match.score >= kGoodMatch ? static_cast<long>(lo + match.at) : -1;
}

// Where the recording stops following `clip` laid at `at`, looking no further
// than sample `until`: the middle of the gap between the last 4 ms that match
// and the first loud 4 ms after them that do not. -1 when that gap is too wide
// to tell.
double CutTime(const Timeline& rec, const std::vector<float>& clip, std::size_t at, std::size_t until) {
  constexpr std::size_t kWindow = kClipRate / 250;
  double loud = 0;
  for (float v : clip) loud += double{v} * v;
  loud = loud / static_cast<double>(clip.size()) * kWindow * 0.05;
  std::size_t lastMatchEnd = at;
  long firstDeparture = -1;
  for (std::size_t w = 0; w + kWindow <= clip.size() && at + w + kWindow <= std::min(until, rec.samples.size());
       w += kWindow) {
    double clipEnergy = 0, diffEnergy = 0;
    for (std::size_t i = w; i < w + kWindow; ++i) {
      clipEnergy += double{clip[i]} * clip[i];
      const double d = rec.samples[at + i] - clip[i];
      diffEnergy += d * d;
    }
    if (clipEnergy < loud) continue;
    if (diffEnergy < 0.3 * clipEnergy) {
      lastMatchEnd = at + w + kWindow;
      firstDeparture = -1;
    } else if (diffEnergy > 0.7 * clipEnergy && firstDeparture < 0) {
      firstDeparture = static_cast<long>(at + w);
    }
  }
  if (firstDeparture < 0) return -1;
  const std::size_t gap = static_cast<std::size_t>(firstDeparture) - lastMatchEnd;
  if (gap > kClipRate / 125) return -1;  // over 8 ms: cannot tell
  return rec.Time(lastMatchEnd + gap / 2);
}

long RssKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Moments from 0.5 s to 4 s into a clip around which it is loud for 40 ms
// before and 80 ms after, in seconds.
std::vector<double> LoudMoments(const std::vector<float>& clip) {
  constexpr std::size_t kWindow = kClipRate / 100;
  std::vector<double> energy;
  double mean = 0;
  for (std::size_t w = 0; w + kWindow <= clip.size(); w += kWindow) {
    double e = 0;
    for (std::size_t i = w; i < w + kWindow; ++i) e += double{clip[i]} * clip[i];
    energy.push_back(e);
    mean += e;
  }
  mean /= static_cast<double>(energy.size());
  std::vector<double> moments;
  for (std::size_t w = 50; w < 400 && w + 8 < energy.size(); ++w) {
    bool allLoud = true;
    for (std::size_t k = w - 4; k < w + 8; ++k) allLoud = allLoud && energy[k] > 0.3 * mean;
    if (allLoud) moments.push_back(static_cast<double>(w) / 100);
  }
  return moments;
}

struct Cpu {
  double seconds;
  long switches;
};

Cpu CpuOf(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  long switches = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        switches += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return {static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK), switches};
}

void Report(const char* what, std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("%-44s no usable samples\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
  std::printf("%-44s n=%3zu  median %6.1f ms  p95 %6.1f ms  min %6.1f  max %6.1f\n", what, ms.size(), at(0.5), at(0.95),
              ms.front(), ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: sound_click_latency X Y PID [CLICKS [CUTS]]");
  const int winX = std::atoi(argv[1]), winY = std::atoi(argv[2]), pid = std::atoi(argv[3]);
  const int clicks = argc > 4 ? std::atoi(argv[4]) : 60;
  const int cuts = argc > 5 ? std::atoi(argv[5]) : 24;
  Display* display = XOpenDisplay(nullptr);
  int event, error, major, minor;
  if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) Fail("no X server with XTest");

  Recorder recorder;
  Sleep(1.5);  // the recording settles
  const long rssBefore = RssKb(pid);

  // The first click also makes the connection to the server; it is timed on
  // its own, the others are the steady state a user meets.
  struct Shot {
    double clicked;
    int clip;
  };
  std::vector<Shot> shots;
  for (int i = 0; i < clicks; ++i) {
    const Key& key = kDigits[i % 9];
    shots.push_back({Click(display, winX, winY, key), key.clip});
    Sleep(1.4);
  }
  // The cutting click lands where the greeting is loud, so that the moment it
  // falls silent can be seen.
  const auto greeting = ClipSamples(16);
  const auto loud = LoudMoments(greeting);
  if (loud.empty()) Fail("clip 16 has no loud stretch to cut");
  std::vector<std::pair<double, double>> cutShots;  // the figure's click, the cutting click
  for (int i = 0; i < cuts; ++i) {
    const double figure = Click(display, winX, winY, kFigure);
    Sleep(loud[(i * 7919u) % loud.size()]);
    cutShots.push_back({figure, Click(display, winX, winY, kSeven)});
    Sleep(1.2);
  }
  Sleep(2);  // the last clip has ended and its stream is gone
  const Cpu idleFrom = CpuOf(pid);
  Sleep(10);
  const Cpu idleTo = CpuOf(pid);
  const long rssAfter = RssKb(pid);
  recorder.Stop();

  const Timeline rec{recorder.Mono(), recorder.arrivals_};

  std::vector<double> latency;
  int missed = 0;
  double first = -1;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const auto clip = Prefix(ClipSamples(shots[i].clip), 0.4);
    const long at = Locate(rec, clip, shots[i].clicked - 0.02, shots[i].clicked + 1.0);
    if (at < 0) {
      ++missed;
      continue;
    }
    const double ms = (rec.Time(static_cast<std::size_t>(at)) - shots[i].clicked) * 1000;
    if (i == 0) {
      first = ms;
    } else {
      latency.push_back(ms);
    }
  }
  std::vector<double> silence;
  int unclear = 0;
  const auto greetingStart = Prefix(greeting, 0.4);
  for (const auto& [figure, cut] : cutShots) {
    const long at = Locate(rec, greetingStart, figure - 0.02, figure + 1.0);
    const double t = at < 0 ? -1 : CutTime(rec, greeting, static_cast<std::size_t>(at), rec.At(cut + 0.3));
    if (t < 0) {
      ++unclear;
    } else {
      silence.push_back((t - cut) * 1000);
    }
  }

  std::printf("first click, connecting to the server:      %.1f ms\n", first);
  Report("click to the clip's first sample at the sink", latency);
  if (missed) std::printf("  clicks whose clip was not found: %d\n", missed);
  Report("second click to silence of the first clip", silence);
  if (unclear) std::printf("  cuts not timed, the moment unclear: %d\n", unclear);
  std::printf("idle after a clip, 10 s: CPU %.3f s, context switches %ld\n", idleTo.seconds - idleFrom.seconds,
              idleTo.switches - idleFrom.switches);
  std::printf("resident memory: %ld kB before the first clip, %ld kB after all\n", rssBefore, rssAfter);
  XCloseDisplay(display);
  return 0;
}

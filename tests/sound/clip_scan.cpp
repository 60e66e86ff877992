// Finds clips in a recording of the sink's monitor (signed 16-bit mono at
// 11025 Hz, as parec writes it), for the tests against a real sound server.
//   clip_scan FILE find CLIP [FIRST_MS [FROM_MS]]
//                                          "<start ms> <score>": where the clip
//                                          (or its first FIRST_MS, "all" for
//                                          the whole clip) first matches well
//                                          at FROM_MS or later (clip_match.h);
//                                          the score is a correlation, 1 = exact
//   clip_scan FILE follows CLIP START_MS   "<ms>": until when the recording
//                                          follows the clip laid at START_MS
//                                          (to its end, if it never departs;
//                                          WalkClip in clip_match.h)
//   clip_scan FILE level FROM_MS TO_MS     "<rms>" of the recording, 0..1
//   clip_scan FILE length CLIP             "<ms>": how long the clip lasts
//   clip_scan FILE steps FROM_MS TO_MS     "<step> <at ms>": the largest change
//                                          from one sample to the next there,
//                                          0..2, and where it is
//   clip_scan FILE landing FROM_MS TO_MS   "<end ms> <fade> <landing>": where
//                                          the sound there last rises above
//                                          silence, the largest step in its
//                                          last 5 ms and after, and in its
//                                          last 1 ms and after, both 0..2
//   clip_scan FILE ending CLIP START_MS    "<end ms> <after> <own>": where the
//                                          clip laid at START_MS ends, the
//                                          recording's peak in the 50 ms after
//                                          that, and the clip's own peak in its
//                                          last 50 ms, both 0..1
// CLIP is a stand-in clip number, "stored:N" for the embedded clip N, or
// "word:N" for clip N cut to where it sounds, as a display read out plays it.
//
// And without a recording, so that a test names what it expects to hear as
// calc-say spells it, and a benchmark follows a whole readout:
//   clip_scan word VOICE SPELLED [PACE]    "<clip>": the clip of the voice's
//                                          word spelled so (ar, en; normal,
//                                          fast or fastest)
//   clip_scan readout VOICE NUMBERS PACE TEXT
//                                          "<clip> ...": the clips the own
//                                          voice reads the display text with
//                                          (NUMBERS words or digits)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "resources/assets.h"
#include "sound/sequence.h"
#include "sound/wave.h"
#include "speech/readout.h"
#include "tests/sound/clip_match.h"
#include "tests/sound/test_clips.h"

namespace {

constexpr double kRate = 11025;

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "clip_scan: " << why << '\n';
  std::exit(2);
}

std::vector<float> ReadRecording(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + path);
  std::vector<float> out;
  unsigned char b[2];
  while (in.read(reinterpret_cast<char*>(b), 2)) {
    out.push_back(static_cast<std::int16_t>(b[0] | b[1] << 8) / 32768.0f);
  }
  return out;
}

std::vector<float> Clip(const std::string& name) {
  const bool word = name.rfind("word:", 0) == 0;
  const bool stored = word || name.rfind("stored:", 0) == 0;
  int id = 0;
  try {
    id = std::stoi(stored ? name.substr(name.find(':') + 1) : name);
  } catch (const std::exception&) {
    Fail("\"" + name + "\" is not a clip number");
  }
  const auto file = stored ? nimbrel::ClipResource(id) : nimbrel::stand_in::TestClip(id);
  if (file.empty()) Fail("there is no clip " + name);
  std::vector<float> samples = nimbrel::stand_in::MonoSamples(file);
  if (word) {
    const nimbrel::FrameRange sounding = nimbrel::SoundingFrames(nimbrel::ReadWave(file));
    samples = std::vector<float>(samples.begin() + static_cast<std::ptrdiff_t>(sounding.first),
                                 samples.begin() + static_cast<std::ptrdiff_t>(sounding.end));
  }
  return samples;
}

void Find(const std::vector<float>& rec, const std::vector<float>& clip, std::size_t from) {
  if (clip.size() > rec.size()) Fail("the recording is shorter than the clip");
  const auto match = nimbrel::stand_in::FindClip(rec, clip, from);
  std::printf("%.3f %.3f\n", match.at * 1000 / kRate, match.score);
}

// Until when the recording follows the clip laid at `startMs`.
void Follows(const std::vector<float>& rec, const std::vector<float>& clip, double startMs) {
  const auto start = static_cast<std::size_t>(std::lround(startMs * kRate / 1000));
  const auto walk = nimbrel::stand_in::WalkClip(rec, clip, start);
  std::printf("%.3f\n", static_cast<double>(start + walk.until) * 1000 / kRate);
}

// The samples of the recording from FROM_MS to TO_MS, as indices [first, last).
struct Window {
  std::size_t first;
  std::size_t last;
};
Window Between(const std::vector<float>& rec, double fromMs, double toMs) {
  const auto at = [](double ms) { return static_cast<std::size_t>(std::max(0.0, ms) * kRate / 1000); };
  return {at(fromMs), std::min(rec.size(), at(toMs))};
}

// The largest change from one sample to the next in [first, last), and where.
std::pair<float, std::size_t> LargestStep(const std::vector<float>& rec, Window w) {
  float most = 0;
  std::size_t at = w.first;
  for (std::size_t i = w.first + 1; i < w.last; ++i) {
    if (const float step = std::abs(rec[i] - rec[i - 1]); step > most) {
      most = step;
      at = i;
    }
  }
  return {most, at};
}

void Level(const std::vector<float>& rec, double fromMs, double toMs) {
  const Window w = Between(rec, fromMs, toMs);
  double sum = 0;
  for (std::size_t i = w.first; i < w.last; ++i) sum += double{rec[i]} * rec[i];
  std::printf("%.5f\n", w.last > w.first ? std::sqrt(sum / static_cast<double>(w.last - w.first)) : 0.0);
}

// A cut heard as a click is one sample far from the one before it.
void Steps(const std::vector<float>& rec, double fromMs, double toMs) {
  const auto [most, at] = LargestStep(rec, Between(rec, fromMs, toMs));
  std::printf("%.5f %.3f\n", most, static_cast<double>(at) * 1000 / kRate);
}

// How a sound falls silent: faded, its last steps are small; cut off, the
// step down to silence is as big as the sound was.
void Landing(const std::vector<float>& rec, double fromMs, double toMs) {
  const Window w = Between(rec, fromMs, toMs);
  constexpr float kSilence = 0.002f;  // -54 dBFS
  std::size_t end = w.first;
  for (std::size_t i = w.first; i < w.last; ++i) {
    if (std::abs(rec[i]) > kSilence) end = i + 1;
  }
  // From `ms` before the end on, within the window.
  const auto lastOf = [&](double ms) {
    const auto back = static_cast<std::size_t>(ms * kRate / 1000);
    return LargestStep(rec, {std::max(w.first, end - std::min(end, back)), w.last}).first;
  };
  std::printf("%.3f %.5f %.5f\n", static_cast<double>(end) * 1000 / kRate, lastOf(5), lastOf(1));
}

// A click at the end of a clip is a peak just after it that the clip's own
// last moments do not explain.
void Ending(const std::vector<float>& rec, const std::vector<float>& clip, double startMs) {
  const std::size_t tail = static_cast<std::size_t>(kRate / 20);
  const auto end = static_cast<std::size_t>(std::lround(startMs * kRate / 1000)) + clip.size();
  auto peak = [](std::span<const float> samples) {
    float most = 0;
    for (float v : samples) most = std::max(most, std::abs(v));
    return most;
  };
  const std::size_t from = std::min(end, rec.size());
  const float after = peak(std::span(rec).subspan(from, std::min(tail, rec.size() - from)));
  const float own = peak(std::span(clip).last(std::min(tail, clip.size())));
  std::printf("%.3f %.5f %.5f\n", end * 1000 / kRate, after, own);
}

double Number(const char* text) {
  try {
    return std::stod(text);
  } catch (const std::exception&) {
    Fail(std::string("\"") + text + "\" is not a number");
  }
}

nimbrel::speech::Voice VoiceNamed(const std::string& name) {
  if (name == "ar") return nimbrel::speech::Voice::Arabic;
  if (name == "en") return nimbrel::speech::Voice::English;
  Fail("\"" + name + "\" is no voice: ar or en");
}

nimbrel::Pace PaceNamed(const std::string& name) {
  if (name == "normal") return nimbrel::Pace::Normal;
  if (name == "fast") return nimbrel::Pace::Fast;
  if (name == "fastest") return nimbrel::Pace::Fastest;
  Fail("\"" + name + "\" is no pace: normal, fast or fastest");
}

int Spoken(int argc, char** argv) {
  using namespace nimbrel::speech;
  const std::string what = argv[1];
  if (what == "word" && (argc == 4 || argc == 5)) {
    const Voice voice = VoiceNamed(argv[2]);
    const nimbrel::Pace pace = argc == 5 ? PaceNamed(argv[4]) : nimbrel::Pace::Normal;
    for (const Word& w : WordsOf(voice)) {
      if (w.spelled == argv[3]) {
        std::printf("%d\n", ClipAt(w, pace));
        return 0;
      }
    }
    Fail(std::string("the voice ") + argv[2] + " has no word spelled \"" + argv[3] + "\"");
  }
  if (what == "readout" && argc == 6) {
    const std::string numbers = argv[3];
    if (numbers != "words" && numbers != "digits") Fail("\"" + numbers + "\" is no way to read: words or digits");
    const auto words =
        ReadoutWords(argv[5], VoiceNamed(argv[2]), numbers == "words" ? Numbers::Words : Numbers::Digits);
    const auto clips = ClipsOf(words, PaceNamed(argv[4]));
    for (std::size_t i = 0; i < clips.size(); ++i) std::printf(i == 0 ? "%d" : " %d", clips[i]);
    std::printf("\n");
    return 0;
  }
  Fail("usage: clip_scan word VOICE SPELLED [PACE] | readout VOICE NUMBERS PACE TEXT");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::string(argv[1]) == "word" || std::string(argv[1]) == "readout")) return Spoken(argc, argv);
  const std::string usage =
      "usage: clip_scan FILE find CLIP [FIRST_MS [FROM_MS]] | follows CLIP START_MS | level FROM_MS TO_MS | "
      "ending CLIP START_MS | length CLIP | steps FROM_MS TO_MS | landing FROM_MS TO_MS";
  if (argc < 5 && !(argc == 4 && (std::string(argv[2]) == "find" || std::string(argv[2]) == "length"))) Fail(usage);
  const std::vector<float> rec = ReadRecording(argv[1]);
  const std::string what = argv[2];
  if (what == "find") {
    std::vector<float> clip = Clip(argv[3]);
    if (argc > 4 && std::string(argv[4]) != "all")
      clip.resize(std::min(clip.size(), static_cast<std::size_t>(Number(argv[4]) * kRate / 1000)));
    const double from = argc > 5 ? std::max(0.0, Number(argv[5])) : 0.0;
    Find(rec, clip, static_cast<std::size_t>(from * kRate / 1000));
  } else if (what == "follows") {
    Follows(rec, Clip(argv[3]), Number(argv[4]));
  } else if (what == "ending") {
    Ending(rec, Clip(argv[3]), Number(argv[4]));
  } else if (what == "level") {
    Level(rec, Number(argv[3]), Number(argv[4]));
  } else if (what == "steps") {
    Steps(rec, Number(argv[3]), Number(argv[4]));
  } else if (what == "landing") {
    Landing(rec, Number(argv[3]), Number(argv[4]));
  } else if (what == "length") {
    std::printf("%.3f\n", static_cast<double>(Clip(argv[3]).size()) * 1000 / kRate);
  } else {
    Fail(usage);
  }
  return 0;
}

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
//   clip_scan FILE ending CLIP START_MS    "<end ms> <after> <own>": where the
//                                          clip laid at START_MS ends, the
//                                          recording's peak in the 50 ms after
//                                          that, and the clip's own peak in its
//                                          last 50 ms, both 0..1
// CLIP is a stand-in clip number, "stored:N" for the embedded clip N, or
// "word:N" for clip N cut to where it sounds, as a display read out plays it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "resources/assets.h"
#include "sound/sequence.h"
#include "sound/wave.h"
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

void Level(const std::vector<float>& rec, double fromMs, double toMs) {
  auto from = static_cast<std::size_t>(std::max(0.0, fromMs) * kRate / 1000);
  auto to = std::min(rec.size(), static_cast<std::size_t>(std::max(0.0, toMs) * kRate / 1000));
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double{rec[i]} * rec[i];
  std::printf("%.5f\n", to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0);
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

}  // namespace

int main(int argc, char** argv) {
  const std::string usage =
      "usage: clip_scan FILE find CLIP [FIRST_MS [FROM_MS]] | follows CLIP START_MS | level FROM_MS TO_MS | "
      "ending CLIP START_MS | length CLIP";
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
  } else if (what == "length") {
    std::printf("%.3f\n", static_cast<double>(Clip(argv[3]).size()) * 1000 / kRate);
  } else {
    Fail(usage);
  }
  return 0;
}

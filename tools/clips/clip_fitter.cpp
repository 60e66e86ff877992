// Fits spoken words to one clip of the calculator: lays them out after a quiet
// lead-in, scales them to a common level, makes the two channels of a stereo
// clip differ very slightly, as a stereo recording does, and writes the
// clip's exact WAVE layout, sample width and length (a clip of free length
// ends a short tail after its words).
//
//   clip_fitter ID LEAD_IN OUT.wav WORD.wav [PAUSE WORD.wav]...
//   clip_fitter --seconds ID     prints the clip's duration, if it is fixed
//   clip_fitter --paced ID       prints the clips of the same word at Fast and
//                                at Fastest, nothing for a word said at one pace
//
// Words are mono 16-bit WAVE files at 11025 Hz, trimmed of silence; PAUSE is
// the silence in seconds before the next word.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/le_bytes.h"
#include "sound/wave.h"
#include "tools/clips/clip_layout.h"
#include "tools/clips/clip_measure.h"
#include "tools/clips/wave_file.h"

namespace nimbrel::clips {
namespace {

constexpr double kPeak = 0.7;  // about 3 dB below full scale
constexpr double kChannelDifference = 0.0175;
constexpr double kTail = 0.02;  // seconds of silence kept at the end

ClipId IdOf(const std::string& idText) {
  char* end = nullptr;
  const long id = std::strtol(idText.c_str(), &end, 10);
  if (end == idText.c_str() || *end != '\0' || id < 1 || id > kClipCount) {
    throw std::runtime_error("clip id \"" + idText + "\" is not 1 to " + std::to_string(kClipCount));
  }
  return static_cast<ClipId>(id);
}

const ClipLayout& LayoutOf(const std::string& idText) { return ClipLayoutOf(IdOf(idText)); }

double Seconds(const std::string& text, const char* what) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(v >= 0) || v > 60) {
    throw std::runtime_error(std::string(what) + " \"" + text + "\" is not a number of seconds");
  }
  return v;
}

std::vector<double> ReadWord(const std::string& path) {
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  WaveClip word;
  try {
    word = ReadWave(bytes);
  } catch (const WaveError& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  if (word.channels != 1 || word.sampleRate != kClipRate || word.bitsPerSample != 16) {
    throw std::runtime_error(path + ": a word must be mono, 16-bit, 11025 Hz");
  }
  return Decode(word).left;
}

// Interleaved samples of one channel, or of two when `right` is not empty.
std::vector<unsigned char> Quantise(const std::vector<double>& left, const std::vector<double>& right, int bits) {
  std::vector<unsigned char> data;
  data.reserve(left.size() * (right.empty() ? 1 : 2) * static_cast<std::size_t>(bits / 8));
  const auto put = [&](double v) {
    if (bits == 8) {
      data.push_back(static_cast<unsigned char>(128 + std::lround(v * 127)));
    } else {
      PutLe16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
  };
  for (std::size_t i = 0; i < left.size(); ++i) {
    put(left[i]);
    if (!right.empty()) put(right[i]);
  }
  return data;
}

// The two channels and their difference as the file will hold them.
double MeasuredDifference(const std::vector<unsigned char>& data, int bits) {
  const WaveClip clip{2, kClipRate, bits, data};
  return ChannelDifference(Decode(clip));
}

std::vector<unsigned char> StereoData(const std::vector<double>& mono, int bits) {
  // Quantisation adds a difference of its own, large at 8 bits, so the gain
  // between the channels is searched for on the quantised result.
  double low = 0, high = 0.05;
  std::vector<unsigned char> data;
  for (int step = 0; step < 30; ++step) {
    const double gain = (low + high) / 2;
    std::vector<double> right(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) right[i] = mono[i] * (1 - gain);
    data = Quantise(mono, right, bits);
    (MeasuredDifference(data, bits) < kChannelDifference ? low : high) = gain;
  }
  return data;
}

void Fit(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--seconds") {
    const ClipLayout& layout = LayoutOf(argv[2]);
    if (layout.FreeLength()) throw std::runtime_error(std::string("clip ") + argv[2] + " is as long as its words");
    std::printf("%.6f\n", layout.Seconds());
    return;
  }
  if (argc == 3 && std::string(argv[1]) == "--paced") {
    const ClipId word = IdOf(argv[2]);
    const ClipId fast = PacedClip(word, Pace::Fast);
    if (fast != word) std::printf("%d %d\n", fast, PacedClip(word, Pace::Fastest));
    return;
  }
  if (argc < 5 || argc % 2 == 0) {
    throw std::runtime_error(
        "usage: clip_fitter ID LEAD_IN OUT.wav WORD.wav [PAUSE WORD.wav]...\n"
        "       clip_fitter --seconds ID\n"
        "       clip_fitter --paced ID");
  }
  const std::string id = argv[1];
  const ClipLayout& layout = LayoutOf(id);
  const double leadIn = Seconds(argv[2], "lead-in");
  const std::string out = argv[3];

  std::vector<double> mono(static_cast<std::size_t>(leadIn * kClipRate), 0.0);
  for (int i = 4; i < argc; i += 2) {
    if (i > 4) mono.resize(mono.size() + static_cast<std::size_t>(Seconds(argv[i - 1], "pause") * kClipRate), 0.0);
    const std::vector<double> word = ReadWord(argv[i]);
    mono.insert(mono.end(), word.begin(), word.end());
  }
  const auto tail = static_cast<std::size_t>(kTail * kClipRate);
  const std::size_t frames = layout.FreeLength() ? mono.size() + tail : layout.frames;
  const std::size_t room = frames - tail;
  if (mono.size() > room) {
    throw std::runtime_error("clip " + id + ": the words end at " +
                             std::to_string(static_cast<double>(mono.size()) / kClipRate) +
                             " s, after the clip's room of " + std::to_string(static_cast<double>(room) / kClipRate) +
                             " s; speed them up or shorten the pauses");
  }
  mono.resize(frames, 0.0);

  double peak = 0;
  for (double v : mono) peak = std::max(peak, std::abs(v));
  if (peak == 0) throw std::runtime_error("clip " + id + ": the words are silent");
  for (double& v : mono) v *= kPeak / peak;

  const std::vector<unsigned char> data =
      layout.channels == 2 ? StereoData(mono, layout.bitsPerSample) : Quantise(mono, {}, layout.bitsPerSample);
  std::vector<unsigned char> file = WaveFileOf(WaveClip{layout.channels, kClipRate, layout.bitsPerSample, data});
  file.resize(file.size() + layout.trailingBytes, 0);

  std::ofstream stream(out, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!stream.flush()) throw std::runtime_error(out + ": cannot be written");
}

}  // namespace
}  // namespace nimbrel::clips

int main(int argc, char** argv) {
  try {
    nimbrel::clips::Fit(argc, argv);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "clip_fitter: %s\n", e.what());
    return 1;
  }
}

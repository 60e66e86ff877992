/*
 * Makes sixteen synthetic stereo WAVE files out of seeded noise, and turns WAVE bytes into mono
 * floats that can be correlated. The first call to TestClip builds the whole set through MakeClip,
 * which shapes the samples and ends in MakeWave for the file layout. MonoSamples goes the other
 * way through ReadWave, for these files and for others in the same format.
 */
#include "tests/sound/test_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#include "sound/le_bytes.h"
#include "sound/wave.h"

namespace nimbrel::stand_in {
namespace {

constexpr int kRate = 11025;

bool IsEightBit(ClipId id) { return id == 7 || id == 8 || id == 9 || id == 13; }

// A quiet lead-in, then bursts of shaped noise: broadband like speech, with no
// repeating pattern that could make a correlation peak at the wrong place.
std::vector<unsigned char> MakeClip(ClipId id) {
  const double seconds = id == kGreetingClip ? 8.6 : 0.45 + 0.03 * id;
  const int frames = static_cast<int>(seconds * kRate);
  // Between 2 and 6 hundredths of a second of silence, by id: clip 1 gets 3, which is 330 frames.
  const int leadIn = kRate * (2 + id % 5) / 100;
  const int bits = IsEightBit(id) ? 8 : 16;
  // Seeding by id gives a clip the same noise on each run and different noise from its neighbours.
  std::mt19937 random(static_cast<unsigned>(id) * 7919u);
  std::normal_distribution<double> noise(0.0, 0.25);

  std::vector<unsigned char> samples;
  double smooth = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i - leadIn) / kRate;
    // Bursts of about 0.2 s with short gaps, like syllables.
    const double envelope = i < leadIn ? 0.0 : 0.5 - 0.5 * std::cos(2 * M_PI * t / 0.25);
    smooth = 0.6 * smooth + 0.4 * noise(random);
    // The limit keeps rounding inside the sample type: 8-bit values stay within 7 to 249, so the
    // cast to unsigned char cannot wrap.
    const double value = std::clamp(envelope * smooth * 2.0, -0.95, 0.95);
    const double right = value * 0.98;
    for (double v : {value, right}) {
      if (bits == 8) {
        samples.push_back(static_cast<unsigned char>(std::lround(128 + v * 127)));
      } else {
        PutLe16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
      }
    }
  }
  return MakeWave(2, kRate, bits, samples, id == 9 || id == 13 ? 2 : 0);
}

}  // namespace

std::vector<unsigned char> MakeWave(int channels, int sampleRate, int bitsPerSample,
                                    std::span<const unsigned char> samples, std::size_t strayBytes) {
  std::vector<unsigned char> out = WaveFileOf(WaveClip{channels, sampleRate, bitsPerSample, samples});
  out.insert(out.end(), strayBytes, 0xff);
  return out;
}

// The spans point into a static array built once, so they stay valid until the program exits.
std::span<const unsigned char> TestClip(ClipId id) noexcept {
  static const std::array<std::vector<unsigned char>, 16> clips = [] {
    std::array<std::vector<unsigned char>, 16> all;
    for (ClipId i = 1; i <= 16; ++i) all[i - 1] = MakeClip(i);
    return all;
  }();
  if (id < 1 || id > 16) return {};
  return clips[id - 1];
}

std::vector<float> MonoSamples(std::span<const unsigned char> waveFile) {
  const WaveClip clip = ReadWave(waveFile);
  const std::size_t width = clip.bitsPerSample / 8;
  const std::size_t frame = width * clip.channels;
  std::vector<float> out;
  out.reserve(clip.samples.size() / frame);
  // A partial frame at the end is dropped rather than read past the samples.
  for (std::size_t at = 0; at + frame <= clip.samples.size(); at += frame) {
    float sum = 0;
    for (int c = 0; c < clip.channels; ++c) {
      const unsigned char* s = clip.samples.data() + at + c * width;
      // 8-bit samples are unsigned around 128, so 0 becomes -1 and 128 becomes 0. 16-bit ones are
      // signed, low byte first: 0x00 0x80 is -32768, also -1.
      sum += width == 1 ? (s[0] - 128) / 128.0f : static_cast<std::int16_t>(s[0] | s[1] << 8) / 32768.0f;
    }
    out.push_back(sum / clip.channels);
  }
  return out;
}

}  // namespace nimbrel::stand_in

#include "sound/fade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "sound/le_bytes.h"

namespace nimbrel {

std::size_t FadeFrames(int sampleRate) noexcept {
  const auto frames = static_cast<long long>(sampleRate) * kFadeTime.count() / 1000;
  return static_cast<std::size_t>(std::max(1LL, frames));
}

std::vector<unsigned char> FadeOut(std::span<const unsigned char> samples, SampleWidth width, int channels,
                                   std::size_t from, std::size_t frames, SampleWidth out) {
  const std::size_t in = width == SampleWidth::U8 ? 1 : 2;
  const std::size_t outBytes = out == SampleWidth::U8 ? 1 : 2;
  const auto perFrame = static_cast<std::size_t>(std::max(channels, 1));
  const std::size_t whole = samples.size() / (in * perFrame);
  if (from >= whole) return {};
  const std::size_t n = std::min(frames, whole - from);
  std::vector<unsigned char> faded(n * perFrame * outBytes);
  for (std::size_t k = 0; k < n; ++k) {
    // Half a cosine over n + 1 steps: neither the full value (the clip's own
    // last sample came just before) nor zero (silence comes just after).
    const double gain =
        0.5 * (1.0 + std::cos(std::numbers::pi * static_cast<double>(k + 1) / static_cast<double>(n + 1)));
    for (std::size_t c = 0; c < perFrame; ++c) {
      const std::size_t i = (from + k) * perFrame + c;
      // As a 16-bit value, whatever the width: 8-bit samples centred on 0x80.
      const int value = in == 1 ? (samples[i] - 0x80) * 256 : static_cast<std::int16_t>(Le16(samples, 2 * i));
      const auto scaled = static_cast<int>(std::lround(value * gain));
      const std::size_t o = (k * perFrame + c) * outBytes;
      if (outBytes == 1) {
        faded[o] = static_cast<unsigned char>(std::clamp((scaled + 0x8000 + 128) / 256, 0, 255));
      } else {
        faded[o] = static_cast<unsigned char>(scaled & 0xFF);
        faded[o + 1] = static_cast<unsigned char>((scaled >> 8) & 0xFF);
      }
    }
  }
  return faded;
}

}  // namespace nimbrel

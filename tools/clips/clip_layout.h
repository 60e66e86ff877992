#pragma once
// What each stored clip is, byte for byte: PCM at 11025 Hz, a 46-byte header,
// then its samples. Clips 1 to 56, the Arabic voice as first shipped, are
// stereo at their own sample width and length, and two of them carry a pair
// of bytes after the RIFF data that are never played. Every later clip is
// mono, as long as its word with a short lead-in and tail: the English keys
// and greeting, played alone, in 16 bits, and the words read out among
// others in 8, which keeps the program within a few megabytes. The fitter
// writes the clips to this table and the clip checks hold the stored ones
// to it, so the two cannot part.

#include <array>
#include <cstddef>

#include "sound/clip_id.h"

namespace nimbrel::clips {

inline constexpr int kClipRate = 11025;
// The RIFF header, an 18-byte "fmt " chunk with no extra bytes, and the
// "data" chunk header.
inline constexpr std::size_t kClipHeaderBytes = 12 + 8 + 18 + 8;

// A clip of free length is as long as its words make it.
inline constexpr std::size_t kFreeLength = 0;

struct ClipLayout {
  int channels;
  int bitsPerSample;
  std::size_t frames;         // or kFreeLength
  std::size_t trailingBytes;  // stored after the RIFF data, never played

  constexpr bool FreeLength() const { return frames == kFreeLength; }
  constexpr std::size_t FrameBytes() const {
    return static_cast<std::size_t>(channels) * static_cast<std::size_t>(bitsPerSample / 8);
  }
  // `has`: the frames the clip has, which only a clip of free length chooses.
  constexpr std::size_t DataBytes(std::size_t has) const { return (FreeLength() ? has : frames) * FrameBytes(); }
  // A chunk of an odd length is padded to an even one.
  constexpr std::size_t RiffBytes(std::size_t has) const {
    return kClipHeaderBytes + DataBytes(has) + DataBytes(has) % 2;
  }
  // The whole stored file.
  constexpr std::size_t FileBytes(std::size_t has) const { return RiffBytes(has) + trailingBytes; }
  constexpr double Seconds() const { return static_cast<double>(frames) / kClipRate; }
};

// By clip id, from 1: the keys' words and the greeting (16), then the words
// that read a display out, 0.7 s each; then the readout's words sped up, 0.5 s
// each at Fast and 0.28 s at Fastest; then the English keys and greeting
// (57 to 72) and the words that only a readout says.
inline constexpr ClipLayout kFastLayout{2, 16, 5513, 0};
inline constexpr ClipLayout kFastestLayout{2, 16, 3087, 0};
inline constexpr ClipLayout kKeyLayout{1, 16, kFreeLength, 0};
inline constexpr ClipLayout kWordLayout{1, 8, kFreeLength, 0};
inline constexpr ClipId kLastStereoClip = 56;
inline constexpr ClipId kLastKeyClip = 72;
inline constexpr std::array<ClipLayout, kClipCount> kClipLayouts = [] {
  std::array<ClipLayout, kClipCount> layouts{{
      {2, 16, 12213, 0}, {2, 16, 9361, 0},  {2, 16, 9530, 0}, {2, 16, 9306, 0}, {2, 16, 10647, 0},
      {2, 16, 6845, 0},  {2, 8, 7250, 0},   {2, 8, 9876, 0},  {2, 8, 7046, 2},  {2, 16, 7956, 0},
      {2, 16, 11046, 0}, {2, 16, 17198, 0}, {2, 8, 5770, 2},  {2, 16, 9658, 0}, {2, 16, 11137, 0},
      {2, 16, 94982, 0}, {2, 16, 7718, 0},  {2, 16, 7718, 0}, {2, 16, 7718, 0}, {2, 16, 7718, 0},
  }};
  for (const ClipId word : kReadoutWords) {
    layouts[static_cast<std::size_t>(PacedClip(word, Pace::Fast) - 1)] = kFastLayout;
    layouts[static_cast<std::size_t>(PacedClip(word, Pace::Fastest) - 1)] = kFastestLayout;
  }
  for (ClipId id = kLastStereoClip + 1; id <= kClipCount; ++id) {
    layouts[static_cast<std::size_t>(id - 1)] = id <= kLastKeyClip ? kKeyLayout : kWordLayout;
  }
  return layouts;
}();
static_assert(kFirstPacedClip + 2 * static_cast<ClipId>(kReadoutWords.size()) - 1 == kLastStereoClip);

// The layout of clip `id`, which IsClipId accepts.
constexpr const ClipLayout& ClipLayoutOf(ClipId id) { return kClipLayouts[static_cast<std::size_t>(id - 1)]; }

}  // namespace nimbrel::clips

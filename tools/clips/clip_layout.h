#pragma once
// What each stored clip is, byte for byte: stereo PCM at 11025 Hz, a 46-byte
// header, then its samples, at its own sample width and length; two of them
// carry a pair of bytes after the RIFF data that are never played. The fitter
// writes the clips to this table and the clip checks hold the stored ones to
// it, so the two cannot part.

#include <array>
#include <cstddef>

#include "sound/clip_id.h"

namespace nimbrel::clips {

inline constexpr int kClipRate = 11025;
inline constexpr int kClipChannels = 2;
// The RIFF header, an 18-byte "fmt " chunk with no extra bytes, and the
// "data" chunk header.
inline constexpr std::size_t kClipHeaderBytes = 12 + 8 + 18 + 8;

struct ClipLayout {
  int bitsPerSample;
  std::size_t frames;
  std::size_t trailingBytes;  // stored after the RIFF data, never played

  constexpr std::size_t DataBytes() const {
    return frames * kClipChannels * static_cast<std::size_t>(bitsPerSample / 8);
  }
  constexpr std::size_t RiffBytes() const { return kClipHeaderBytes + DataBytes(); }
  // The whole stored file.
  constexpr std::size_t FileBytes() const { return RiffBytes() + trailingBytes; }
  constexpr double Seconds() const { return static_cast<double>(frames) / kClipRate; }
};

// By clip id, from 1: the keys' words and the greeting (16), then the words
// that read a display out, 0.7 s each; then the readout's words sped up, 0.5 s
// each at Fast and 0.28 s at Fastest.
inline constexpr ClipLayout kFastLayout{16, 5513, 0};
inline constexpr ClipLayout kFastestLayout{16, 3087, 0};
inline constexpr std::array<ClipLayout, kClipCount> kClipLayouts = [] {
  std::array<ClipLayout, kClipCount> layouts{{
      {16, 12213, 0}, {16, 9361, 0},  {16, 9530, 0}, {16, 9306, 0},  {16, 10647, 0}, {16, 6845, 0}, {8, 7250, 0},
      {8, 9876, 0},   {8, 7046, 2},   {16, 7956, 0}, {16, 11046, 0}, {16, 17198, 0}, {8, 5770, 2},  {16, 9658, 0},
      {16, 11137, 0}, {16, 94982, 0}, {16, 7718, 0}, {16, 7718, 0},  {16, 7718, 0},  {16, 7718, 0},
  }};
  for (const ClipId word : kReadoutWords) {
    layouts[static_cast<std::size_t>(PacedClip(word, Pace::Fast) - 1)] = kFastLayout;
    layouts[static_cast<std::size_t>(PacedClip(word, Pace::Fastest) - 1)] = kFastestLayout;
  }
  return layouts;
}();

// The layout of clip `id`, which IsClipId accepts.
constexpr const ClipLayout& ClipLayoutOf(ClipId id) { return kClipLayouts[static_cast<std::size_t>(id - 1)]; }

}  // namespace nimbrel::clips

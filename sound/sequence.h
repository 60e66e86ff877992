#pragma once
// Several clips played one after another as one sound: how the calculator
// reads a display out ("equals, one, five"). Plain C++: the player composes
// a sequence the same way for every output.
//
// Each clip is cut to where it sounds, so the words follow each other
// closely: the first clip keeps its quiet lead-in, as a key's clip starts;
// every later one starts at its first sounding frame; each ends at its last
// sounding frame, and a gap of silence (kWordGap unless the caller, reading
// faster, asks for less) stands between two words. A clip of another channel
// count than the first is made to match it, a mono one heard on both
// channels, a stereo one as the average of its two; a clip of another rate,
// or one that cannot be read, is left out rather than played as noise.

#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include "sound/wave.h"

namespace nimbrel {

inline constexpr std::chrono::milliseconds kWordGap{60};
// A sample counts as sounding above this share of full scale.
inline constexpr double kSoundingLevel = 0.01;

struct ComposedSound {
  int channels = 0;
  int sampleRate = 0;
  std::vector<unsigned char> samples;  // 16-bit signed little-endian, interleaved
  std::vector<std::size_t> parts;      // the files it is made of, by their place among those given
};

// The frames [first, end) of `clip` between its first and last sounding
// frame; first == end for a clip that never sounds.
struct FrameRange {
  std::size_t first = 0;
  std::size_t end = 0;
};
FrameRange SoundingFrames(const WaveClip& clip);

// The clips (whole WAVE files) as one sound; nothing when none can be read.
// `gapMs` is the silence between two words in milliseconds; below zero is none.
std::optional<ComposedSound> ComposeSequence(std::span<const std::span<const unsigned char>> files,
                                             int gapMs = static_cast<int>(kWordGap.count()));

}  // namespace nimbrel

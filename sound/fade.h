#pragma once
// How a clip that is cut falls silent: not on the sample it was cut at, which
// is heard as a click, but over a few milliseconds, each sample of the clip
// from the cut on scaled down a little more than the one before. Both outputs
// use it; the continuity is theirs to keep: the faded frames go right after
// the last frame of the clip that was heard or queued.
//
// Example: a 16-bit mono clip at 11025 Hz cut at frame 1000 ends with the
// FadeFrames(11025) = 55 frames from 1000 on, the first at nearly its full
// value, the last at nearly none, then silence.

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

#include "sound/clip_output.h"

namespace nimbrel {

// How long a cut clip takes to fall silent.
inline constexpr std::chrono::milliseconds kFadeTime{5};

// kFadeTime in frames at `sampleRate`, rounded down; at least one frame.
std::size_t FadeFrames(int sampleRate) noexcept;

// The frames of `samples` (interleaved, `channels` per frame, `width` each)
// from frame `from` on, at most `frames` of them, scaled by a gain that falls
// from just under 1 to just over 0 along half a cosine, in `out` width:
// 16-bit signed little-endian, or `width` itself. Nothing when `from` is at
// or past the last whole frame. 8-bit samples fade towards 0x80, their
// silence.
std::vector<unsigned char> FadeOut(std::span<const unsigned char> samples, SampleWidth width, int channels,
                                   std::size_t from, std::size_t frames, SampleWidth out);

}  // namespace nimbrel

#pragma once
// Finds a clip in a recording by normalised cross-correlation, for the tests
// and the benchmark that listen to the sink. Both are mono floats at the
// clip's own rate.

#include <cstddef>
#include <span>

namespace nimbrel::stand_in {

struct ClipMatch {
  std::size_t at;  // sample of the recording where the clip's first sample lies
  double score;    // correlation there: 1 is an exact copy, 0 nothing alike
};

// A score from which a place counts as the clip.
inline constexpr double kGoodMatch = 0.6;

// The first place at or after `from` where the clip matches well, at its best
// alignment close by (voiced speech also matches itself a pitch period or a
// few away); when there is none, the best place there is. Silent stretches of
// the recording match nothing. The score is the walk's below, so a clip that
// the server slipped by a few milliseconds on its way still counts as itself.
ClipMatch FindClip(std::span<const float> recording, std::span<const float> clip, std::size_t from = 0);

struct ClipWalk {
  double score;       // the correlation over the whole clip, each stretch at its own alignment
  std::size_t until;  // samples of the clip the recording follows before it departs
  std::size_t slips;  // how often the alignment moved on the way
};

// Walks the clip laid at sample `at` through the recording in 20 ms windows.
// The recording follows the clip while each window where the clip is loud
// correlates with it; through its last loud window, it follows it to its end.
// A sound server may drop or repeat a few milliseconds between its periods (a
// PipeWire graph slips by one period now and then), which no listener takes
// for a fault of the clip: where the recording picks the clip up again, for
// the next two loud windows, at most kMaxSlip away from where it was laid,
// the walk moves with it, a few times at most. A cut clip, a different clip or
// silence departs.
ClipWalk WalkClip(std::span<const float> recording, std::span<const float> clip, std::size_t at);

// 12 ms at the clips' 11025 Hz: more than two periods of a desktop's graph.
inline constexpr std::size_t kMaxSlip = 132;

}  // namespace nimbrel::stand_in

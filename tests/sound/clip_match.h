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
// the recording match nothing.
ClipMatch FindClip(std::span<const float> recording, std::span<const float> clip, std::size_t from = 0);

}  // namespace nimbrel::stand_in

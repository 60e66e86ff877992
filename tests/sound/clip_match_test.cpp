// The search that finds the stored clips in a recording of the sink, on
// recordings made up here: the words as a server plays them, slipped by a
// server period on the way, cut by the next key, or not there at all.

#include "tests/sound/clip_match.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "resources/assets.h"
#include "tests/sound/test_clips.h"

namespace nimbrel::stand_in {
namespace {

constexpr std::size_t kMs = 11;  // samples per millisecond at 11025 Hz, near enough
// One 48 kHz PipeWire period of 256 frames at the clips' rate.
constexpr std::size_t kPeriod = 59;

std::vector<float> Stored(ClipId id) { return MonoSamples(ClipResource(id)); }

// A recording: `lead` samples of quiet, then the given pieces one after the
// other, then a second of quiet.
std::vector<float> Recording(std::size_t lead, std::initializer_list<std::vector<float>> pieces) {
  std::vector<float> rec(lead, 0.0f);
  for (const auto& piece : pieces) rec.insert(rec.end(), piece.begin(), piece.end());
  rec.resize(rec.size() + 1000 * kMs, 0.0f);
  return rec;
}

std::vector<float> Part(const std::vector<float>& clip, std::size_t from, std::size_t to) {
  return {clip.begin() + static_cast<std::ptrdiff_t>(from),
          clip.begin() + static_cast<std::ptrdiff_t>(std::min(to, clip.size()))};
}

std::vector<float> Head(const std::vector<float>& clip, std::size_t ms) { return Part(clip, 0, ms * kMs); }

TEST(ClipMatch, FindsAWholeClipWhereItLiesAndFollowsItToItsEnd) {
  const auto clip = Stored(16);
  const auto rec = Recording(3000 * kMs, {Stored(7), std::vector<float>(700 * kMs, 0.0f), clip});
  const std::size_t at = 3000 * kMs + Stored(7).size() + 700 * kMs;

  const ClipMatch found = FindClip(rec, Head(clip, 500), 3000 * kMs);
  EXPECT_EQ(found.at, at);
  EXPECT_GT(found.score, 0.99);
  const ClipWalk walk = WalkClip(rec, clip, at);
  EXPECT_EQ(walk.until, clip.size());
  EXPECT_EQ(walk.slips, 0u);
  EXPECT_GT(walk.score, 0.99);
}

// A server that drops or repeats one period mid-word leaves the word itself:
// found where it starts and followed to its end.
TEST(ClipMatch, ToleratesAServerPeriodDroppedOrRepeatedMidWord) {
  const auto clip = Stored(16);
  const std::size_t slipAt = 200 * kMs;
  const auto dropped = Recording(1000 * kMs, {Part(clip, 0, slipAt), Part(clip, slipAt + kPeriod, clip.size())});
  const auto repeated = Recording(
      1000 * kMs, {Part(clip, 0, slipAt), Part(clip, slipAt - kPeriod, slipAt), Part(clip, slipAt, clip.size())});
  for (const auto* rec : {&dropped, &repeated}) {
    const ClipMatch found = FindClip(*rec, Head(clip, 500));
    EXPECT_EQ(found.at, 1000 * kMs);
    EXPECT_GT(found.score, kGoodMatch);
    const ClipWalk walk = WalkClip(*rec, clip, 1000 * kMs);
    EXPECT_EQ(walk.slips, 1u);
    EXPECT_EQ(walk.until, clip.size());
  }
}

// The next key cuts the word: the walk departs where the next clip begins,
// and no slip carries it over into the next word.
TEST(ClipMatch, DepartsWhereTheNextClipCutsTheWord) {
  const auto clip = Stored(16);
  const std::size_t cut = 700 * kMs;
  const auto rec = Recording(1000 * kMs, {Part(clip, 0, cut), Stored(11)});
  const ClipWalk walk = WalkClip(rec, clip, 1000 * kMs);
  EXPECT_LE(walk.until, cut);
  EXPECT_GT(walk.until, cut - 100 * kMs);
  EXPECT_EQ(walk.slips, 0u);
}

// Other words do not pass for the clip, slips or not.
TEST(ClipMatch, FindsNoClipThatIsNotThere) {
  const auto rec = Recording(1000 * kMs, {Stored(12), Stored(1), Stored(15), Stored(3)});
  for (ClipId id : {2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19, 20}) {
    EXPECT_LT(FindClip(rec, Stored(id)).score, kGoodMatch) << "clip " << id;
    EXPECT_LT(FindClip(rec, Head(Stored(id), 400)).score, kGoodMatch) << "clip " << id << ", its head";
  }
}

}  // namespace
}  // namespace nimbrel::stand_in

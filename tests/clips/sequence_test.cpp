// Clips composed into one sound: each cut to where it sounds (the first keeps
// its lead-in), the gap asked for between words, 8-bit clips widened exactly,
// mono and stereo clips made to the first one's channels, clips of another
// rate or unreadable left out, and which of the clips given the sound is made
// of.

#include "sound/sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "sound/le_bytes.h"

namespace nimbrel {
namespace {

using Bytes = std::vector<unsigned char>;

// A mono WAVE file at `rate` of the given 16-bit sample values.
Bytes Mono16(const std::vector<int>& samples, int rate = 1000) {
  Bytes data;
  for (const int s : samples) PutLe16(data, static_cast<std::uint16_t>(s));
  return WaveFileOf(WaveClip{1, rate, 16, data});
}

// A stereo WAVE file at 1000 Hz of (left, right) 16-bit sample values.
Bytes Stereo16(const std::vector<std::pair<int, int>>& frames, int rate = 1000) {
  Bytes data;
  for (const auto& [left, right] : frames) {
    PutLe16(data, static_cast<std::uint16_t>(left));
    PutLe16(data, static_cast<std::uint16_t>(right));
  }
  return WaveFileOf(WaveClip{2, rate, 16, data});
}

// The same as 8-bit unsigned samples (value / 256 + 128).
Bytes Mono8(const std::vector<int>& samples) {
  Bytes data;
  for (const int s : samples) data.push_back(static_cast<unsigned char>(s / 256 + 128));
  return WaveFileOf(WaveClip{1, 1000, 8, data});
}

std::vector<int> Samples(const ComposedSound& sound) {
  std::vector<int> out;
  for (std::size_t i = 0; i + 1 < sound.samples.size(); i += 2) {
    out.push_back(static_cast<std::int16_t>(Le16(sound.samples, i)));
  }
  return out;
}

TEST(Sequence, CutsEachWordToWhereItSoundsWithAGapBetween) {
  const int q = 100;   // quiet: below 1 % of full scale
  const int w = 9000;  // a word
  const Bytes first = Mono16({0, q, w, -w, 0, 0});
  const Bytes second = Mono16({0, 0, 0, w, w, q, 0});
  const Bytes silent = Mono16({0, q, -q, 0});
  const Bytes otherRate = Mono16({w, w}, 2000);
  const Bytes eightBit = Mono8({0, -w, 0});
  const Bytes damaged{1, 2, 3};
  const std::span<const unsigned char> files[] = {first, second, silent, otherRate, damaged, eightBit};
  const auto sound = ComposeSequence(files);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels, 1);
  EXPECT_EQ(sound->sampleRate, 1000);
  const std::vector<int> gap(60, 0);  // 60 ms at 1000 Hz
  std::vector<int> expected{0, q, w, -w};
  expected.insert(expected.end(), gap.begin(), gap.end());
  expected.insert(expected.end(), {w, w});
  expected.insert(expected.end(), gap.begin(), gap.end());
  expected.push_back(-w / 256 * 256);  // the 8-bit word, widened exactly
  EXPECT_EQ(Samples(*sound), expected);
  EXPECT_EQ(sound->parts, (std::vector<std::size_t>{0, 1, 5}));  // the silent, other-rate and damaged left out
}

// Arabic readouts put the stereo clips of the first voice beside mono words.
TEST(Sequence, MakesEveryClipTheFirstOnesChannelCount) {
  const int w = 9000;
  const Bytes stereo = Stereo16({{0, 0}, {w, w - 2000}, {-w, -w}});
  const Bytes mono = Mono16({0, w, -5000, 0});
  const Bytes otherRate = Stereo16({{w, w}}, 2000);
  {
    const std::span<const unsigned char> files[] = {stereo, mono, otherRate};
    const auto sound = ComposeSequence(files, 0);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(Samples(*sound), (std::vector<int>{0, 0, w, w - 2000, -w, -w, w, w, -5000, -5000}));
    EXPECT_EQ(sound->parts, (std::vector<std::size_t>{0, 1}));
  }
  {
    // Down to mono by the average, which an odd sum rounds towards zero.
    const Bytes odd = Stereo16({{w, w - 2001}, {-3, 0}, {3, 0}, {-w, -w}});
    const std::span<const unsigned char> files[] = {mono, stereo, odd};
    const auto sound = ComposeSequence(files, 0);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(Samples(*sound), (std::vector<int>{0, w, -5000, w - 1000, -w, w - 1001, -1, 1, -w}));
    EXPECT_EQ(sound->parts, (std::vector<std::size_t>{0, 1, 2}));
  }
}

TEST(Sequence, PutsTheGapAskedForBetweenWords) {
  const int w = 9000;
  const Bytes word = Mono16({0, w, 0});
  const std::span<const unsigned char> files[] = {word, word, word};
  struct Row {
    int gapMs;
    std::size_t gapFrames;  // at 1000 Hz
  };
  for (const Row row : {Row{60, 60}, Row{40, 40}, Row{20, 20}, Row{0, 0}, Row{-5, 0}}) {
    const auto sound = ComposeSequence(files, row.gapMs);
    ASSERT_TRUE(sound);
    std::vector<int> expected{0, w};
    for (int k = 0; k < 2; ++k) {
      expected.insert(expected.end(), row.gapFrames, 0);
      expected.push_back(w);
    }
    EXPECT_EQ(Samples(*sound), expected) << "a gap of " << row.gapMs << " ms";
  }
  // The gap by default is kWordGap, as the test above finds it.
  EXPECT_EQ(Samples(*ComposeSequence(files)), Samples(*ComposeSequence(files, 60)));
}

TEST(Sequence, NothingReadableIsNothing) {
  const Bytes damaged{1, 2, 3};
  const std::span<const unsigned char> files[] = {damaged, {}};
  EXPECT_FALSE(ComposeSequence(files));
  EXPECT_FALSE(ComposeSequence({}));
}

}  // namespace
}  // namespace nimbrel

#include "sound/fade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/le_bytes.h"

namespace nimbrel {
namespace {

std::vector<unsigned char> S16(const std::vector<int>& values) {
  std::vector<unsigned char> bytes;
  for (const int v : values) PutLe16(bytes, static_cast<std::uint16_t>(v));
  return bytes;
}

std::vector<int> Values(const std::vector<unsigned char>& s16) {
  std::vector<int> values;
  for (std::size_t i = 0; i + 1 < s16.size(); i += 2) values.push_back(static_cast<std::int16_t>(Le16(s16, i)));
  return values;
}

TEST(FadeTest, TakesFiveMillisecondsOfTheClipsRate) {
  EXPECT_EQ(FadeFrames(11025), 55U);
  EXPECT_EQ(FadeFrames(22050), 110U);
  EXPECT_EQ(FadeFrames(44100), 220U);
  EXPECT_EQ(FadeFrames(100), 1U);  // never no fade at all
}

// The loudest sound there is, held: the fade falls from it to nothing in small
// steps, each well under what a click would be, and never rises.
TEST(FadeTest, FallsFromTheSampleCutAtToSilenceInSmallSteps) {
  const std::vector<unsigned char> clip = S16(std::vector<int>(200, 32767));
  const std::vector<int> faded = Values(FadeOut(clip, SampleWidth::S16LE, 1, 100, 55, SampleWidth::S16LE));
  ASSERT_EQ(faded.size(), 55U);
  EXPECT_GT(faded.front(), 32767 * 99 / 100);  // follows on the clip's own last sample
  EXPECT_LT(faded.back(), 32767 / 100);        // and lands next to silence
  int previous = 32767;
  for (const int v : faded) {
    EXPECT_LE(v, previous);
    EXPECT_LT(previous - v, 32767 * 3 / 100) << "a step of " << previous - v;
    previous = v;
  }
}

TEST(FadeTest, KeepsTheClipsOwnSamplesAndSigns) {
  const std::vector<unsigned char> clip = S16({1000, -1000, 20000, -20000, 300, -300});
  const std::vector<int> faded = Values(FadeOut(clip, SampleWidth::S16LE, 2, 1, 2, SampleWidth::S16LE));
  ASSERT_EQ(faded.size(), 4U);  // two stereo frames from the second on
  EXPECT_GT(faded[0], 0);
  EXPECT_EQ(faded[0], -faded[1]);
  EXPECT_GT(faded[2], 0);
  EXPECT_EQ(faded[2], -faded[3]);
  EXPECT_LT(faded[0], 20000);
  EXPECT_LT(faded[2], faded[0] * 300 / 20000 + 1);  // the second frame fades further
}

// 8-bit samples are centred on 0x80: their fade goes there, in 8 bits for an
// output that plays them as they are, in 16 for one that widens them.
TEST(FadeTest, EightBitSamplesFadeTowardsTheirSilence) {
  const std::vector<unsigned char> clip(120, 0xFF);
  const std::vector<unsigned char> narrow = FadeOut(clip, SampleWidth::U8, 2, 0, 55, SampleWidth::U8);
  ASSERT_EQ(narrow.size(), 110U);
  EXPECT_GE(narrow.front(), 0xFE);
  EXPECT_EQ(narrow.back(), 0x80);
  const std::vector<int> wide = Values(FadeOut(clip, SampleWidth::U8, 2, 0, 55, SampleWidth::S16LE));
  ASSERT_EQ(wide.size(), 110U);
  EXPECT_GT(wide.front(), 0x7F00 * 99 / 100);
  EXPECT_LT(std::abs(wide.back()), 0x7F00 / 100);
  EXPECT_EQ(wide[0], wide[1]);  // both channels alike
}

TEST(FadeTest, AClipNearItsEndFadesOverWhatIsLeft) {
  const std::vector<unsigned char> clip = S16(std::vector<int>(10, 8000));
  EXPECT_EQ(Values(FadeOut(clip, SampleWidth::S16LE, 1, 7, 55, SampleWidth::S16LE)).size(), 3U);
  EXPECT_TRUE(FadeOut(clip, SampleWidth::S16LE, 1, 10, 55, SampleWidth::S16LE).empty());
  EXPECT_TRUE(FadeOut(clip, SampleWidth::S16LE, 1, 99, 55, SampleWidth::S16LE).empty());
  // A stray byte after the last whole frame is no sample.
  std::vector<unsigned char> odd = S16({8000, 8000, 8000});
  odd.push_back(0x55);
  EXPECT_EQ(FadeOut(odd, SampleWidth::S16LE, 1, 0, 55, SampleWidth::S16LE).size(), 6U);
}

}  // namespace
}  // namespace nimbrel

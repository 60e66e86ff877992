#include "resources/assets.h"

#include <gtest/gtest.h>

#include <QFile>
#include <array>

#include "sound/wave.h"

namespace nimbrel {
namespace {

struct ClipRow {
  ClipId id;
  std::size_t resourceBytes;
  int bitsPerSample;
  std::size_t dataBytes;
};

// The stored size of every clip and what its RIFF data holds.
constexpr std::array<ClipRow, 16> kClips{{
    {1, 48'898, 16, 48'852},  {2, 37'490, 16, 37'444},  {3, 38'166, 16, 38'120},
    {4, 37'270, 16, 37'224},  {5, 42'634, 16, 42'588},  {6, 27'426, 16, 27'380},
    {7, 14'546, 8, 14'500},   {8, 19'798, 8, 19'752},   {9, 14'140, 8, 14'092},
    {10, 31'870, 16, 31'824}, {11, 44'230, 16, 44'184}, {12, 68'838, 16, 68'792},
    {13, 11'588, 8, 11'540},  {14, 38'678, 16, 38'632}, {15, 44'594, 16, 44'548},
    {16, 379'974, 16, 379'928},
}};

class EmbeddedClip : public testing::TestWithParam<ClipRow> {};

TEST_P(EmbeddedClip, IsTheWholeStoredFileAndReadsAsStereoPcm) {
  const ClipRow row = GetParam();
  const auto bytes = ClipResource(row.id);
  ASSERT_EQ(bytes.size(), row.resourceBytes);

  const WaveClip clip = ReadWave(bytes);
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.sampleRate, 11025);
  EXPECT_EQ(clip.bitsPerSample, row.bitsPerSample);
  EXPECT_EQ(clip.samples.size(), row.dataBytes);
  // The samples are the embedded bytes themselves, from byte 46 on.
  EXPECT_EQ(clip.samples.data(), bytes.data() + 46);
}

INSTANTIATE_TEST_SUITE_P(AllSixteen, EmbeddedClip, testing::ValuesIn(kClips),
                         [](const auto& info) { return "Clip" + std::to_string(info.param.id); });

TEST(ClipResource, IsEmptyOutsideOneToSixteen) {
  for (ClipId id : {0, 17, -1, 1000, std::numeric_limits<int>::min()}) {
    EXPECT_TRUE(ClipResource(id).empty()) << "id " << id;
  }
}

TEST(ClipResource, GivesTheSameBytesEveryTime) {
  EXPECT_EQ(ClipResource(16).data(), ClipResource(16).data());
}

}  // namespace
}  // namespace nimbrel

// Holds every clip to its stored layout, byte by byte, and to what it should
// sound like, measured from its samples: a quiet lead-in, speech-like bursts at
// a sensible level, a voice in the right register and two nearly equal
// channels.
//
//   clip_format_test            the clips compiled into this executable
//   clip_format_test DIR        DIR/1.wav ... DIR/20.wav, e.g. freshly made ones

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/assets.h"
#include "tools/clips/clip_layout.h"
#include "tools/clips/clip_measure.h"
#include "tools/clips/wave_file.h"

namespace nimbrel::clips {
namespace {

std::string g_clipDir;  // empty: the embedded clips

std::vector<unsigned char> ClipBytes(int id) {
  if (g_clipDir.empty()) {
    const auto bytes = ClipResource(id);
    return {bytes.begin(), bytes.end()};
  }
  return ReadFileBytes(g_clipDir + "/" + std::to_string(id) + ".wav");
}

void Put(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The 46 bytes every clip starts with: RIFF header, an 18-byte "fmt " chunk
// with no extra bytes, and the "data" chunk header.
std::vector<unsigned char> ExpectedHeader(const ClipLayout& layout) {
  const auto blockAlign = static_cast<std::uint32_t>(layout.bitsPerSample / 4);
  std::vector<unsigned char> h;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  Put(h, static_cast<std::uint32_t>(layout.RiffBytes() - 8), 4);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(h, 18, 4);
  Put(h, 1, 2);
  Put(h, 2, 2);
  Put(h, 11025, 4);
  Put(h, 11025 * blockAlign, 4);
  Put(h, blockAlign, 2);
  Put(h, static_cast<std::uint32_t>(layout.bitsPerSample), 2);
  Put(h, 0, 2);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  Put(h, static_cast<std::uint32_t>(layout.DataBytes()), 4);
  return h;
}

class Clip : public testing::TestWithParam<ClipId> {
 protected:
  void SetUp() override {
    bytes_ = ClipBytes(GetParam());
    ASSERT_EQ(bytes_.size(), Layout().FileBytes());
    wave_ = ReadWave(bytes_);
    channels_ = Decode(wave_);
    bursts_ = Bursts(channels_);
    ASSERT_FALSE(bursts_.empty()) << "the clip is silent";
  }

  // Every clip but the greeting is one word: a key's (1 to 15) or a readout's (17 to 20).
  bool IsOneWord() const { return GetParam() != kGreetingClip; }
  static const ClipLayout& Layout() { return ClipLayoutOf(GetParam()); }

  std::vector<unsigned char> bytes_;
  WaveClip wave_{};
  Channels channels_;
  std::vector<Burst> bursts_;
};

TEST_P(Clip, HasItsExactLayout) {
  const std::vector<unsigned char> header = ExpectedHeader(Layout());
  ASSERT_EQ(header.size(), 46u);
  for (std::size_t i = 0; i < header.size(); ++i) {
    EXPECT_EQ(bytes_[i], header[i]) << "header byte " << i;
  }
  EXPECT_EQ(wave_.samples.data(), bytes_.data() + 46);
  EXPECT_EQ(wave_.samples.size(), Layout().DataBytes());
  // What follows the RIFF data is never played: it is not samples, and it is
  // silent all the same.
  for (std::size_t i = Layout().RiffBytes(); i < bytes_.size(); ++i) {
    EXPECT_EQ(bytes_[i], 0) << "byte " << i << " after the RIFF data";
  }
}

TEST_P(Clip, StartsAfterAQuietLeadIn) {
  const double leadIn = bursts_.front().start;
  EXPECT_GE(leadIn, 0.02);
  EXPECT_LE(leadIn, 0.22);
  // Quiet means no more than a whisper of noise, nothing that clicks.
  double loudestBefore = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.02 * 11025); ++i) {
    loudestBefore = std::max({loudestBefore, std::abs(channels_.left[i]), std::abs(channels_.right[i])});
  }
  EXPECT_LT(loudestBefore, 0.01);
}

TEST_P(Clip, SoundsInSpokenBursts) {
  const double span = bursts_.back().end - bursts_.front().start;
  const double seconds = Layout().Seconds();
  EXPECT_LT(bursts_.back().end, seconds) << "the last word runs to the very end";
  if (IsOneWord()) {
    EXPECT_GE(span, 0.40);
    EXPECT_LE(span, 0.85);
    EXPECT_GE(bursts_.size(), 1u);
    EXPECT_LE(bursts_.size(), 3u);
  } else {
    EXPECT_NEAR(span, 8.3, 0.2);
    ASSERT_EQ(bursts_.size(), 13u);
    for (std::size_t i = 1; i < bursts_.size(); ++i) {
      const double pause = bursts_[i].start - bursts_[i - 1].end;
      EXPECT_GE(pause, 0.06) << "before word " << i + 1;
      EXPECT_LE(pause, 0.80) << "before word " << i + 1;
    }
  }
}

TEST_P(Clip, IsLoudButNotClipped) {
  const double peak = PeakLevel(channels_);
  EXPECT_GE(peak, 0.3);
  EXPECT_LT(peak, 0.99);
  EXPECT_GE(RmsLevel(channels_, bursts_.front().start, bursts_.back().end), 0.05);
}

TEST_P(Clip, HasTwoNearlyEqualChannels) {
  const double difference = ChannelDifference(channels_);
  EXPECT_GE(difference, 0.01);
  EXPECT_LE(difference, 0.025);
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

TEST_P(Clip, IsAVoiceAndNotASteadyTone) {
  double voicedShare = 0;
  const std::vector<double> f0 = Fundamentals(channels_, &voicedShare);
  ASSERT_GE(f0.size(), 10u) << "hardly any voiced sound";
  const double median = Percentile(f0, 0.5);
  EXPECT_GE(median, 220);
  EXPECT_LE(median, 380);
  // Mostly within the register; a rolled r or a creaky edge may fall outside.
  const auto inside = std::count_if(f0.begin(), f0.end(), [](double f) { return f >= 200 && f <= 400; });
  EXPECT_GE(static_cast<double>(inside), 0.7 * static_cast<double>(f0.size()));
  // The pitch glides rather than holding still.
  EXPECT_GE(Percentile(f0, 0.95) / Percentile(f0, 0.05), 1.02);
  // A spoken word's loudness rises and falls; a tone's stays put.
  const double level = RmsLevel(channels_, bursts_.front().start, bursts_.back().end);
  double loudest = 0;
  for (double t = bursts_.front().start; t < bursts_.back().end; t += 0.01) {
    loudest = std::max(loudest, RmsLevel(channels_, t, t + 0.01));
  }
  EXPECT_GE(loudest / level, 1.5);
}

INSTANTIATE_TEST_SUITE_P(AllClips, Clip, testing::Range(ClipId{1}, kClipCount + 1),
                         [](const auto& info) { return "Clip" + std::to_string(info.param); });

}  // namespace
}  // namespace nimbrel::clips

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 2) {
    std::fprintf(stderr, "usage: clip_format_test [gtest options] [CLIP_DIR]\n");
    return 2;
  }
  if (argc == 2) nimbrel::clips::g_clipDir = argv[1];
  return RUN_ALL_TESTS();
}

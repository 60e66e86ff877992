// The clip checks are only as good as their measurements: each one is tried
// here on a made-up signal whose answer is known.

#include "tools/clips/clip_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nimbrel::clips {
namespace {

constexpr int kRate = 11025;

// Silence with tones of `hz` laid in at the given stretches (seconds).
Channels Tones(double seconds, std::initializer_list<std::pair<double, double>> stretches, double hz,
               double rightGain = 1.0) {
  Channels ch;
  ch.sampleRate = kRate;
  const auto n = static_cast<std::size_t>(seconds * kRate);
  ch.left.assign(n, 0.0);
  for (const auto& [from, to] : stretches) {
    for (auto i = static_cast<std::size_t>(from * kRate); i < static_cast<std::size_t>(to * kRate); ++i) {
      ch.left[i] = 0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate);
    }
  }
  for (double v : ch.left) ch.right.push_back(v * rightGain);
  return ch;
}

TEST(Bursts, FindsLeadInPausesAndBridgesShortGaps) {
  const Channels ch = Tones(2.0, {{0.10, 0.50}, {0.53, 0.80}, {1.20, 1.50}}, 300);
  const std::vector<Burst> bursts = Bursts(ch);
  ASSERT_EQ(bursts.size(), 2u);  // the 30 ms gap is bridged, the 400 ms one is not
  EXPECT_NEAR(bursts[0].start, 0.10, 0.011);
  EXPECT_NEAR(bursts[0].end, 0.80, 0.011);
  EXPECT_NEAR(bursts[1].start, 1.20, 0.011);
  EXPECT_NEAR(bursts[1].end, 1.50, 0.011);
  EXPECT_TRUE(Bursts(Tones(1.0, {}, 300)).empty());
}

TEST(ChannelDifference, IsTheRelativeLevelOfLeftMinusRight) {
  EXPECT_EQ(ChannelDifference(Tones(0.5, {{0, 0.5}}, 300)), 0.0);
  // right = 0.98 left: difference 0.02, mid 0.99 of left.
  EXPECT_NEAR(ChannelDifference(Tones(0.5, {{0, 0.5}}, 300, 0.98)), 0.02 / 0.99, 1e-6);
}

TEST(Levels, PeakAndRmsOfASine) {
  const Channels ch = Tones(1.0, {{0.0, 1.0}}, 250);
  EXPECT_NEAR(PeakLevel(ch), 0.5, 1e-3);
  EXPECT_NEAR(RmsLevel(ch, 0.2, 0.8), 0.5 / std::sqrt(2.0), 1e-3);
  EXPECT_EQ(RmsLevel(ch, 0.8, 0.2), 0.0);
}

class Fundamental : public testing::TestWithParam<double> {};

TEST_P(Fundamental, IsFoundForAVoicedStretch) {
  const double hz = GetParam();
  // A pulse-like wave with strong harmonics, as a voice has, so that an
  // estimator fooled by overtones or by two periods would show it.
  Channels ch = Tones(0.6, {{0.1, 0.5}}, hz);
  for (std::size_t i = 0; i < ch.left.size(); ++i) {
    if (ch.left[i] == 0) continue;
    const double t = static_cast<double>(i) / kRate;
    const double v =
        ch.left[i] + 0.3 * std::sin(4 * std::numbers::pi * hz * t) + 0.2 * std::sin(6 * std::numbers::pi * hz * t);
    ch.left[i] = ch.right[i] = v / 2;
  }
  double voiced = 0;
  const std::vector<double> f0 = Fundamentals(ch, &voiced);
  ASSERT_GE(f0.size(), 30u);
  for (double f : f0) EXPECT_NEAR(f, hz, hz * 0.02);
  EXPECT_GT(voiced, 0.9);
}

INSTANTIATE_TEST_SUITE_P(Register, Fundamental, testing::Values(110.0, 220.0, 300.0, 380.0, 450.0));

TEST(Fundamentals, LeaveNoiseOut) {
  Channels ch;
  ch.sampleRate = kRate;
  std::uint32_t state = 1;
  for (int i = 0; i < kRate / 2; ++i) {
    state = state * 1664525u + 1013904223u;
    ch.left.push_back((static_cast<double>(state >> 8) / (1 << 24) - 0.5) * 0.5);
  }
  ch.right = ch.left;
  double voiced = 1;
  EXPECT_TRUE(Fundamentals(ch, &voiced).empty());
  EXPECT_EQ(voiced, 0.0);
}

}  // namespace
}  // namespace nimbrel::clips

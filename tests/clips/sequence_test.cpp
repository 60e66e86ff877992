// Clips composed into one sound: each cut to where it sounds (the first keeps
// its lead-in), a fixed gap between words, 8-bit clips widened exactly, clips
// that do not fit left out, and the result written as a WAVE file that reads
// back the same.

#include "sound/sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace nimbrel {
namespace {

using Bytes = std::vector<unsigned char>;

void Put(Bytes& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A mono WAVE file at `rate` of the given 16-bit sample values.
Bytes Mono16(const std::vector<int>& samples, std::uint32_t rate = 1000) {
  Bytes data;
  for (const int s : samples) Put(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)), 2);
  Bytes b;
  for (const char c : std::string("RIFF")) b.push_back(static_cast<unsigned char>(c));
  Put(b, static_cast<std::uint32_t>(36 + data.size()), 4);
  for (const char c : std::string("WAVEfmt ")) b.push_back(static_cast<unsigned char>(c));
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, 1, 2);
  Put(b, rate, 4);
  Put(b, rate * 2, 4);
  Put(b, 2, 2);
  Put(b, 16, 2);
  for (const char c : std::string("data")) b.push_back(static_cast<unsigned char>(c));
  Put(b, static_cast<std::uint32_t>(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The same as 8-bit unsigned samples (value / 256 + 128).
Bytes Mono8(const std::vector<int>& samples) {
  Bytes b = Mono16({});
  b[34] = 8;                   // bits per sample
  b[32] = 1;                   // block align
  b[28] = 0xE8, b[29] = 0x03;  // byte rate 1000
  for (const int s : samples) b.push_back(static_cast<unsigned char>(s / 256 + 128));
  const auto data = static_cast<std::uint32_t>(samples.size());
  for (int i = 0; i < 4; ++i) b[40 + i] = static_cast<unsigned char>(data >> (8 * i));
  const auto riff = 36 + data;
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
  return b;
}

std::vector<int> Samples(const ComposedSound& sound) {
  std::vector<int> out;
  for (std::size_t i = 0; i + 1 < sound.samples.size(); i += 2) {
    out.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(sound.samples[i] | sound.samples[i + 1] << 8)));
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
}

TEST(Sequence, NothingReadableIsNothing) {
  const Bytes damaged{1, 2, 3};
  const std::span<const unsigned char> files[] = {damaged, {}};
  EXPECT_FALSE(ComposeSequence(files));
  EXPECT_FALSE(ComposeSequence({}));
}

TEST(Sequence, WaveFileReadsBackAsComposed) {
  const ComposedSound sound{2, 11025, {1, 0, 2, 0, 3, 0, 4, 0}};
  const Bytes file = WaveFileOf(sound);
  ASSERT_EQ(file.size(), 44u + 8u);
  const WaveClip read = ReadWave(file);
  EXPECT_EQ(read.channels, 2);
  EXPECT_EQ(read.sampleRate, 11025);
  EXPECT_EQ(read.bitsPerSample, 16);
  EXPECT_EQ(Bytes(read.samples.begin(), read.samples.end()), sound.samples);
}

}  // namespace
}  // namespace nimbrel

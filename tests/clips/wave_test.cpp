/*
 * Builds small WAVE files byte by byte and checks how ReadWave, WaveFileOf and WidenU8ToS16le
 * handle them. Fmt and Chunk make the chunks and Riff joins them, so the expected bytes do not
 * come from the writer under test. The samples of a clip that ReadWave returns point into the
 * file's bytes, so a test must keep that vector alive and unchanged while it looks at the clip.
 * Refusal means a thrown WaveError, checked with a table of malformed files and with seeded random
 * damage.
 */
#include "sound/wave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace nimbrel {
namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, as RIFF stores its numbers: 11025 is 0x2B11 and becomes 11 2b 00 00.
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

Bytes Chunk(const char* id, const Bytes& body) {
  Bytes b;
  PutTag(b, id);
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte keeps the next chunk on an even offset but is not counted in the size field: a
  // 3-byte body is written with size 3 and takes 12 bytes in all.
  if (body.size() % 2) b.push_back(0);
  return b;
}

// The body is 18 bytes when extra is 2, ending in a zero extension size, and 16 otherwise.
// Alignment and byte rate follow from the arguments (2 channels of 16 bits at 11025 give 4 and
// 44100), so a case with an unsupported channel count stays consistent in its other fields.
Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, int extra = 2) {
  Bytes b;
  const auto align = static_cast<std::uint16_t>(channels * bits / 8);
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  if (extra == 2) Put16(b, 0);
  return Chunk("fmt ", b);
}

// A RIFF WAVE file of the given chunks, its length field covering them.
Bytes Riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  PutTag(body, "WAVE");
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  PutTag(b, "RIFF");
  // Counts "WAVE" and the chunks but not the 8 bytes of tag and length before them, so a 62-byte
  // file carries 54 here.
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The 16-bit values 1 to 8, low byte first: in stereo, four whole frames of 4 bytes that need no
// padding.
const Bytes kFourFrames16 = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0};

TEST(ReadWave, TakesFormatAndSamplesOfTheCalculatorsLayout) {
  const Bytes file = Riff({Fmt(1, 2, 11025, 16), Chunk("data", kFourFrames16)});
  ASSERT_EQ(file.size(), 46u + kFourFrames16.size());

  const WaveClip clip = ReadWave(file);
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.sampleRate, 11025);
  EXPECT_EQ(clip.bitsPerSample, 16);
  EXPECT_EQ(clip.samples.data(), file.data() + 46);  // in place, not a copy
  EXPECT_EQ(clip.samples.size(), kFourFrames16.size());
}

TEST(ReadWave, StopsAtTheRiffLengthNotAtTheEndOfTheBuffer) {
  Bytes file = Riff({Fmt(1, 2, 11025, 8), Chunk("data", {128, 129, 130, 131})});
  const std::size_t riffEnd = file.size();
  // Two bytes beyond the RIFF are too few for a chunk header, so a reader that walked on to the
  // end of the buffer would meet them as a broken chunk.
  file.push_back(0x55);
  file.push_back(0xAA);

  const WaveClip clip = ReadWave(file);
  EXPECT_EQ(clip.bitsPerSample, 8);
  EXPECT_EQ(clip.samples.size(), 4u);
  EXPECT_EQ(clip.samples.data() + clip.samples.size(), file.data() + riffEnd);
}

TEST(ReadWave, SkipsOtherChunksAndTheirPadByte) {
  // A 3-byte chunk is followed by one pad byte; missing it would misread "data".
  const Bytes file = Riff(
      {Chunk("LIST", {'a', 'b', 'c'}), Fmt(1, 1, 22050, 8, 0), Chunk("fact", {0, 0, 0, 0}), Chunk("data", {1, 2, 3})});
  const WaveClip clip = ReadWave(file);
  EXPECT_EQ(clip.channels, 1);
  EXPECT_EQ(clip.sampleRate, 22050);
  EXPECT_EQ(clip.samples.size(), 3u);
  EXPECT_EQ(clip.samples[0], 1);
}

TEST(ReadWave, LeavesOutAPartialFrameAtTheEnd) {
  // A 16-bit stereo frame takes 4 bytes, so 6 bytes hold one frame and a half, and only the first
  // 4 are kept.
  const Bytes file = Riff({Fmt(1, 2, 11025, 16), Chunk("data", {1, 0, 2, 0, 3, 0})});
  EXPECT_EQ(ReadWave(file).samples.size(), 4u);
}

// Written, a clip is the stored clips' layout byte for byte (an 18-byte
// "fmt " chunk, the samples at 46, an odd "data" chunk padded to a word),
// and reads back as itself.
TEST(WaveFileOf, WritesTheStoredLayoutAndReadsBackTheSame) {
  const struct {
    int channels;
    int rate;
    int bits;
    Bytes samples;
  } rows[] = {
      {2, 11025, 16, kFourFrames16},
      {2, 11025, 8, {128, 129, 130, 131}},
      {1, 22050, 8, {1, 2, 3}},
      {1, 8000, 16, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.channels << " channels of " << row.bits << " bits at " << row.rate);
    const WaveClip clip{row.channels, row.rate, row.bits, row.samples};
    const Bytes file = WaveFileOf(clip);
    const auto channels = static_cast<std::uint16_t>(row.channels);
    const auto bits = static_cast<std::uint16_t>(row.bits);
    EXPECT_EQ(file, Riff({Fmt(1, channels, static_cast<std::uint32_t>(row.rate), bits), Chunk("data", row.samples)}));
    const WaveClip read = ReadWave(file);
    EXPECT_EQ(read.channels, row.channels);
    EXPECT_EQ(read.sampleRate, row.rate);
    EXPECT_EQ(read.bitsPerSample, row.bits);
    // Holds for the row with no samples too: the file is then 46 bytes long and the pointer is its
    // end.
    EXPECT_EQ(read.samples.data(), file.data() + 46);
    EXPECT_EQ(Bytes(read.samples.begin(), read.samples.end()), row.samples);
  }
}

// Damaged files must never give samples outside the bytes handed in: each
// mutation either reads within the file's RIFF data or is refused.
// Sent to the sound server as 16-bit samples, the 8-bit ones keep their
// values exactly, and their silence stays silence.
TEST(WidenU8ToS16le, KeepsEveryValueAndSilence) {
  const Bytes u8 = {0x80, 0x00, 0xff, 0x81, 0x7f};
  // Each input byte needs two output bytes, and the caller sizes the buffer. The 0xaa filling
  // appears in no expected value, so a byte left unwritten shows up.
  Bytes s16(2 * u8.size(), 0xaa);
  WidenU8ToS16le(u8, s16);
  // Each value is (byte - 128) * 256, low byte first: 0xff gives 127 * 256 = 32512, which is
  // 0x7f00, stored as 00 7f.
  const Bytes expected = {0x00, 0x00, 0x00, 0x80, 0x00, 0x7f, 0x00, 0x01, 0x00, 0xff};  // 0, -32768, 32512, 256, -256
  EXPECT_EQ(s16, expected);
}

TEST(ReadWave, DamagedFilesStayWithinTheirBytes) {
  const Bytes good = Riff({Chunk("LIST", {'x'}), Fmt(1, 2, 11025, 16), Chunk("data", kFourFrames16)});
  std::mt19937 random(20261215);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes file = good;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      file[random() % file.size()] = static_cast<unsigned char>(random());
    }
    // About half of the rounds also cut the file to a random length, from nothing up to its full
    // size, so the buffer and the lengths written in it disagree.
    file.resize(random() % 2 ? file.size() : random() % (file.size() + 1));
    try {
      const WaveClip clip = ReadWave(file);
      ++accepted;
      // Samples can start no earlier than after the 12-byte RIFF header and one 8-byte chunk
      // header.
      ASSERT_GE(clip.samples.data(), file.data() + 20);
      ASSERT_LE(clip.samples.data() + clip.samples.size(), file.data() + file.size());
      ASSERT_TRUE(clip.bitsPerSample == 8 || clip.bitsPerSample == 16);
      ASSERT_TRUE(clip.channels == 1 || clip.channels == 2);
    } catch (const WaveError&) {
    }
  }
  EXPECT_GT(accepted, 0);  // the mutations are not all fatal, so both roads ran
}

struct Malformed {
  std::string name;
  Bytes file;
  std::string says;  // part of the expected message
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

// Rewrites only the length field at bytes 4 to 7; the buffer keeps its size, so the two can be
// made to disagree.
Bytes WithRiffLength(Bytes file, std::uint32_t length) {
  for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<unsigned char>(length >> (8 * i));
  return file;
}

// The cases below rely on its offsets: "fmt " header at 12 with its size at 16, "data" header at
// 38 with its size at 42, samples at 46, end at 62.
Bytes Good() { return Riff({Fmt(1, 2, 11025, 16), Chunk("data", kFourFrames16)}); }

Bytes Truncated(std::size_t keep) {
  Bytes file = Good();
  // The RIFF length stays 54, so a cut to 50 bytes is caught by that field, which calls for 62.
  file.resize(keep);
  return file;
}

// A "data" chunk whose size field claims more than the RIFF holds.
Bytes DataOverrun() {
  Bytes file = Good();
  file[42] = 0xff;
  return file;
}

class MalformedWave : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedWave, IsRefusedWithAClearMessage) {
  const Malformed& c = GetParam();
  try {
    ReadWave(c.file);
    FAIL() << "accepted";
  } catch (const WaveError& e) {
    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
  }
}

// Case names become test names, so they must be unique and plain letters, digits or underscores.
// RIFF length 34 ends the data at byte 42, halfway through the 8-byte header at 38; length 2 does
// not even cover "WAVE"; 0xffffffff would wrap to 7 if 8 were added in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedWave,
    testing::Values(
        Malformed{"Empty", {}, "too short"},
        Malformed{"HeaderOnly", Truncated(11), "too short"},
        Malformed{"NotRiff", [] { Bytes f = Good(); f[0] = 'X'; return f; }(), "not a RIFF WAVE"},
        Malformed{"TruncatedInData", Truncated(50), "runs past the end"},
        Malformed{"RiffLengthBeyondBuffer", WithRiffLength(Good(), 1000), "runs past the end"},
        Malformed{"RiffLengthHuge", WithRiffLength(Good(), 0xffffffff), "runs past the end"},
        Malformed{"RiffLengthTooSmall", WithRiffLength(Good(), 2), "too small"},
        Malformed{"RiffLengthEndsInsideChunkHeader", WithRiffLength(Good(), 4 + 26 + 4),
                  "truncated chunk header at byte 38"},
        Malformed{"DataSizeOverruns", DataOverrun(), "chunk \"data\" at byte 38 claims 255 bytes but only 16 remain"},
        Malformed{"FmtSizeOverruns",
                  [] {
                    Bytes f = Good();
                    f[16] = 200;
                    return f;
                  }(),
                  "chunk \"fmt \" at byte 12 claims 200 bytes but only 42 remain"},
        Malformed{"FmtTooShort", Riff({Chunk("fmt ", {1, 0, 2, 0}), Chunk("data", {0, 0})}),
                  "fewer than the 16"},
        Malformed{"MissingData", Riff({Fmt(1, 2, 11025, 16)}), "no \"data\" chunk"},
        Malformed{"MissingFmt", Riff({Chunk("data", kFourFrames16)}), "no \"fmt \" chunk"},
        Malformed{"SecondData",
                  Riff({Fmt(1, 2, 11025, 16), Chunk("data", {0, 0, 0, 0}), Chunk("data", {0, 0})}),
                  "second \"data\""},
        Malformed{"FloatFormat", Riff({Fmt(3, 2, 11025, 32), Chunk("data", kFourFrames16)}),
                  "unsupported format tag 3"},
        Malformed{"Extensible", Riff({Fmt(0xfffe, 2, 11025, 16), Chunk("data", kFourFrames16)}),
                  "unsupported format tag 65534"},
        Malformed{"SixChannels", Riff({Fmt(1, 6, 11025, 16), Chunk("data", kFourFrames16)}),
                  "channel count 6"},
        Malformed{"NoChannels", Riff({Fmt(1, 0, 11025, 16), Chunk("data", kFourFrames16)}),
                  "channel count 0"},
        Malformed{"TwentyFourBit", Riff({Fmt(1, 2, 11025, 24), Chunk("data", kFourFrames16)}),
                  "24 bits per sample"},
        Malformed{"ZeroRate", Riff({Fmt(1, 2, 0, 16), Chunk("data", kFourFrames16)}),
                  "sample rate 0"},
        Malformed{"WrongBlockAlign",
                  [] {
                    Bytes f = Riff({Fmt(1, 2, 11025, 16), Chunk("data", kFourFrames16)});
                    // The block alignment field; 2 channels of 16 bits need 4.
                    f[32] = 3;
                    return f;
                  }(),
                  "block alignment 3"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace nimbrel

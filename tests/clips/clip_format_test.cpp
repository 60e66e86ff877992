// Holds every clip to its stored layout, byte by byte, and to what it should
// sound like, measured from its samples: a quiet lead-in, speech-like bursts at
// a sensible level, one word said without a pause inside it, a voice in the
// right register and, in a stereo clip, two nearly equal channels. A
// readout's words at the faster paces are the same words, as loud and in the
// same voice, and read a result out in the time each pace promises.
//
//   clip_format_test            the clips compiled into this executable
//   clip_format_test DIR        DIR/1.wav ... DIR/415.wav, e.g. freshly made ones

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resources/assets.h"
#include "sound/le_bytes.h"
#include "sound/sequence.h"
#include "speech/vocabulary.h"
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
// with no extra bytes, and the "data" chunk header; `frames` as the clip has.
std::vector<unsigned char> ExpectedHeader(const ClipLayout& layout, std::size_t frames) {
  const auto blockAlign = static_cast<std::uint32_t>(layout.FrameBytes());
  std::vector<unsigned char> h;
  h.insert(h.end(), {'R', 'I', 'F', 'F'});
  Put(h, static_cast<std::uint32_t>(layout.RiffBytes(frames) - 8), 4);
  h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put(h, 18, 4);
  Put(h, 1, 2);
  Put(h, static_cast<std::uint32_t>(layout.channels), 2);
  Put(h, 11025, 4);
  Put(h, 11025 * blockAlign, 4);
  Put(h, blockAlign, 2);
  Put(h, static_cast<std::uint32_t>(layout.bitsPerSample), 2);
  Put(h, 0, 2);
  h.insert(h.end(), {'d', 'a', 't', 'a'});
  Put(h, static_cast<std::uint32_t>(layout.DataBytes(frames)), 4);
  return h;
}

// What the vocabulary says makes clip `id`, from 57 on.
const speech::ClipSource* SourceOf(ClipId id) {
  for (const speech::ClipSource& s : speech::ClipSources()) {
    if (s.clip == id) return &s;
  }
  return nullptr;
}

// The pace clip `id` says its word at, and the clip of that word at its own pace.
struct PacedWord {
  Pace pace;
  ClipId word;
};
PacedWord PacedWordOf(ClipId id) {
  for (const ClipId word : kReadoutWords) {
    for (const Pace pace : {Pace::Fast, Pace::Fastest}) {
      if (PacedClip(word, pace) == id) return {pace, word};
    }
  }
  const speech::ClipSource* paced = SourceOf(id);
  if (paced == nullptr || paced->pace == Pace::Normal) return {Pace::Normal, id};
  for (const speech::ClipSource& s : speech::ClipSources()) {
    if (s.pace == Pace::Normal && s.voice == paced->voice && s.source == paced->source) return {paced->pace, s.clip};
  }
  return {Pace::Normal, id};
}

// The clips that say a word faster than it is said at its own pace.
std::vector<ClipId> PacedClips() {
  std::vector<ClipId> ids;
  for (ClipId id = 1; id <= kClipCount; ++id) {
    if (PacedWordOf(id).pace != Pace::Normal) ids.push_back(id);
  }
  return ids;
}

// The greetings, the Arabic one and the English one, are sentences.
bool IsGreeting(ClipId id) {
  return id == kGreetingClip || id == speech::KeyClip(speech::Voice::English, kGreetingClip);
}

class Clip : public testing::TestWithParam<ClipId> {
 protected:
  void SetUp() override {
    bytes_ = ClipBytes(GetParam());
    ASSERT_GE(bytes_.size(), kClipHeaderBytes);
    // A clip of free length says how long it is in its data chunk's header.
    frames_ = Layout().FreeLength() ? Le32(bytes_, kClipHeaderBytes - 4) / Layout().FrameBytes() : Layout().frames;
    ASSERT_EQ(bytes_.size(), Layout().FileBytes(frames_));
    wave_ = ReadWave(bytes_);
    channels_ = Decode(wave_);
    bursts_ = Bursts(channels_);
    ASSERT_FALSE(bursts_.empty()) << "the clip is silent";
  }

  // Every clip but the greetings is one word, said in one breath: a key's, a
  // readout's (a teen, or a word joined by و, included), or one of those at
  // a faster pace.
  bool IsOneWord() const { return !IsGreeting(GetParam()); }
  bool IsPaced() const { return PacedWordOf(GetParam()).pace != Pace::Normal; }
  static const ClipLayout& Layout() { return ClipLayoutOf(GetParam()); }

  std::size_t frames_ = 0;
  std::vector<unsigned char> bytes_;
  WaveClip wave_{};
  Channels channels_;
  std::vector<Burst> bursts_;
};

TEST_P(Clip, HasItsExactLayout) {
  const std::vector<unsigned char> header = ExpectedHeader(Layout(), frames_);
  ASSERT_EQ(header.size(), 46u);
  for (std::size_t i = 0; i < header.size(); ++i) {
    EXPECT_EQ(bytes_[i], header[i]) << "header byte " << i;
  }
  EXPECT_EQ(wave_.samples.data(), bytes_.data() + 46);
  EXPECT_EQ(wave_.samples.size(), Layout().DataBytes(frames_));
  // What follows the data (a pad byte, or bytes after the RIFF data) is never
  // played: it is not samples, and it is silent all the same.
  for (std::size_t i = kClipHeaderBytes + Layout().DataBytes(frames_); i < bytes_.size(); ++i) {
    EXPECT_EQ(bytes_[i], 0) << "byte " << i << " after the samples";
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
  const double seconds = static_cast<double>(frames_) / kClipRate;
  EXPECT_LT(bursts_.back().end, seconds) << "the last word runs to the very end";
  if (Layout().FreeLength()) {
    // A clip of free length is its word and a short tail; a word alone lasts
    // from an English "two" at the fastest pace to a teen joined by و.
    EXPECT_LE(seconds - bursts_.back().end, 0.1) << "a long silence after the word";
    if (IsOneWord()) {
      EXPECT_GE(span, IsPaced() ? 0.06 : 0.2);
      EXPECT_LE(span, 1.8);
    } else {
      EXPECT_GE(span, 3.0);
      EXPECT_LE(span, 8.0);
      EXPECT_GE(bursts_.size(), 3u);
    }
  } else if (IsOneWord()) {
    // Sped up, a word is shorter by its pace's factor (PacedReadout below).
    EXPECT_GE(span, IsPaced() ? 0.08 : 0.40);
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

// One utterance, not words laid side by side: no silence inside a word
// longer than a stop consonant's closure.
TEST_P(Clip, HasNoPauseInsideItsWord) {
  if (!IsOneWord()) GTEST_SKIP() << "a sentence";
  const std::vector<Burst> unbridged = Bursts(channels_, 40.0, 0.0);
  for (std::size_t i = 1; i < unbridged.size(); ++i) {
    EXPECT_LE(unbridged[i].start - unbridged[i - 1].end, 0.08 + 1e-9)
        << "a silence at " << unbridged[i - 1].end << " s";
  }
}

TEST_P(Clip, HasTwoNearlyEqualChannelsIfStereo) {
  EXPECT_EQ(wave_.channels, Layout().channels);
  if (Layout().channels == 1) return;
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
  // A word sped up to a fifth of a second has fewer voiced frames to show.
  ASSERT_GE(f0.size(), IsPaced() ? 5u : 10u) << "hardly any voiced sound";
  const double median = Percentile(f0, 0.5);
  EXPECT_GE(median, 220);
  EXPECT_LE(median, 380);
  // Mostly within the register; a rolled r or a creaky edge may fall outside.
  const auto inside = std::count_if(f0.begin(), f0.end(), [](double f) { return f >= 200 && f <= 400; });
  EXPECT_GE(static_cast<double>(inside), 0.7 * static_cast<double>(f0.size()));
  // The pitch glides rather than holding still.
  EXPECT_GE(Percentile(f0, 0.95) / Percentile(f0, 0.05), 1.02);
  // A spoken word's loudness rises and falls; a tone's stays put (near 1).
  // Sped up to a tenth of a second, a short word has less room to do so.
  const double level = RmsLevel(channels_, bursts_.front().start, bursts_.back().end);
  double loudest = 0;
  for (double t = bursts_.front().start; t < bursts_.back().end; t += 0.01) {
    loudest = std::max(loudest, RmsLevel(channels_, t, t + 0.01));
  }
  EXPECT_GE(loudest / level, IsPaced() ? 1.3 : 1.5);
}

INSTANTIATE_TEST_SUITE_P(AllClips, Clip, testing::Range(ClipId{1}, kClipCount + 1),
                         [](const auto& info) { return "Clip" + std::to_string(info.param); });

// What a listener hears of one clip: how long its word lasts, how loud it is
// while it sounds and the middle of its voice's pitch.
struct Heard {
  double span;
  double level;
  double pitch;
};
Heard HearClip(ClipId id) {
  const std::vector<unsigned char> bytes = ClipBytes(id);
  const Channels ch = Decode(ReadWave(bytes));
  const std::vector<Burst> bursts = Bursts(ch);
  if (bursts.empty()) return {0, 0, 0};
  const std::vector<double> f0 = Fundamentals(ch);
  return {bursts.back().end - bursts.front().start, RmsLevel(ch, bursts.front().start, bursts.back().end),
          f0.empty() ? 0 : Percentile(f0, 0.5)};
}

// A readout's word at a faster pace beside the same word at its own pace: the
// same voice, at the same pitch (a plain change of rate would raise it) and
// the same level, only shorter by about the pace's factor.
class PacedWordClip : public testing::TestWithParam<ClipId> {};

TEST_P(PacedWordClip, IsItsWordSpedUpInTheSameVoice) {
  const PacedWord paced = PacedWordOf(GetParam());
  ASSERT_NE(paced.pace, Pace::Normal);
  const Heard fast = HearClip(GetParam());
  const Heard own = HearClip(paced.word);
  ASSERT_GT(fast.span, 0) << "the clip is silent";
  const double share = fast.span / own.span;
  if (paced.pace == Pace::Fast) {
    EXPECT_GE(share, 0.40);
    EXPECT_LE(share, 0.65);
  } else {
    EXPECT_GE(share, 0.20);
    EXPECT_LE(share, 0.36);
  }
  // Within 2.5 dB: sped up, a word keeps more of its vowels than of its quiet
  // consonants, so it sounds a little fuller at the same peak.
  EXPECT_LE(std::abs(20 * std::log10(fast.level / own.level)), 2.5) << "levels " << fast.level << " and " << own.level;
  EXPECT_NEAR(fast.pitch / own.pitch, 1.0, 0.15) << "pitches " << fast.pitch << " and " << own.pitch << " Hz";
}

INSTANTIATE_TEST_SUITE_P(FasterPaces, PacedWordClip, testing::ValuesIn(PacedClips()),
                         [](const auto& info) { return "Clip" + std::to_string(info.param); });

// Words read out as the player composes them, at one pace: how long from the
// first sound to the last, the longest silence in between, how many of the
// clips made it in, and how long their words sound, added up.
struct Readout {
  double seconds = 0;
  double longestSilence = 0;
  std::size_t words = 0;
  double sounding = 0;
};

Readout ReadOut(std::span<const ClipId> clips, int gapMs) {
  std::vector<std::vector<unsigned char>> files;
  for (const ClipId clip : clips) files.push_back(ClipBytes(clip));
  const std::vector<std::span<const unsigned char>> spans(files.begin(), files.end());
  const std::optional<ComposedSound> sound = ComposeSequence(spans, gapMs);
  if (!sound) return {};
  double sounding = 0;
  for (const auto& file : files) {
    const WaveClip clip = ReadWave(file);
    const FrameRange range = SoundingFrames(clip);
    sounding += static_cast<double>(range.end - range.first) / clip.sampleRate;
  }

  const auto channels = static_cast<std::size_t>(sound->channels);
  const std::size_t frames = sound->samples.size() / (2 * channels);
  const auto sounds = [&](std::size_t frame) {
    for (std::size_t c = 0; c < channels; ++c) {
      const auto sample = static_cast<std::int16_t>(Le16(sound->samples, 2 * (frame * channels + c)));
      if (std::abs(sample) > kSoundingLevel * 32768) return true;
    }
    return false;
  };
  std::size_t first = frames, last = 0, quiet = 0, longestQuiet = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    if (!sounds(f)) {
      ++quiet;
      continue;
    }
    if (first == frames) first = f;
    if (first != f) longestQuiet = std::max(longestQuiet, quiet);
    last = f;
    quiet = 0;
  }
  const double rate = sound->sampleRate;
  if (first == frames) return {0, 0, sound->parts.size(), sounding};
  return {static_cast<double>(last + 1 - first) / rate, static_cast<double>(longestQuiet) / rate, sound->parts.size(),
          sounding};
}

// Arabic's own words (clips 1 to 20) at a pace, with that pace's gap.
Readout ReadOut(std::span<const ClipId> words, Pace pace) {
  std::vector<ClipId> clips;
  for (const ClipId word : words) clips.push_back(PacedClip(word, pace));
  return ReadOut(clips, speech::WordGapMs(pace));
}

const char* PaceName(Pace pace) { return pace == Pace::Normal ? "normal" : pace == Pace::Fast ? "fast" : "fastest"; }

// 123456789 + 123456789, read out digit by digit.
constexpr std::array<ClipId, 9> kNineDigits = {2, 4, 6, 9, 1, 3, 5, 7, 8};

TEST(PacedReadout, NineDigitsTakeEachPaceItsShareOfTheNormalTime) {
  for (const speech::Voice voice : {speech::Voice::Arabic, speech::Voice::English}) {
    SCOPED_TRACE(voice == speech::Voice::Arabic ? "Arabic" : "English");
    std::array<double, 3> seconds{};
    for (const Pace pace : {Pace::Normal, Pace::Fast, Pace::Fastest}) {
      std::vector<ClipId> clips;
      for (const ClipId digit : kNineDigits) {
        const speech::Word& word = speech::WordOf(voice, speech::DigitMeaning(digit));
        clips.push_back(speech::ClipAt(word, pace));
      }
      const Readout readout = ReadOut(clips, speech::WordGapMs(pace));
      EXPECT_EQ(readout.words, clips.size());
      seconds[static_cast<std::size_t>(pace)] = readout.seconds;
    }
    const auto [normal, fast, fastest] = seconds;
    std::printf("246913578 digit by digit, %s: normal %.3f s, fast %.3f s, fastest %.3f s\n",
                voice == speech::Voice::Arabic ? "Arabic" : "English", normal, fast, fastest);
    ASSERT_GT(normal, 0);
    EXPECT_LE(fastest, 2.0);
    EXPECT_LE(fastest / normal, 0.4);
    EXPECT_NEAR(fast / normal, 0.6, 0.08);
    EXPECT_LT(fastest, fast);
  }
}

// 246913578 in words, each voice's longest kind of number: at the fastest
// pace it must be said within its time from the first sound to the last.
TEST(PacedReadout, ANumberInWordsAtTheFastestPaceFitsItsTime) {
  using M = speech::Meaning;
  struct Said {
    M meaning;
    bool joined;
  };
  const struct {
    speech::Voice voice;
    std::vector<Said> words;
    double fastestSeconds;
  } rows[] = {
      {speech::Voice::Arabic,
       {{M::TwoHundred, false},
        {M::Six, true},
        {M::Forty, true},
        {M::MillionAfterCount, false},
        {M::NineHundred, true},
        {M::Thirteen, true},
        {M::ThousandAfterCount, false},
        {M::FiveHundred, true},
        {M::Eight, true},
        {M::Seventy, true}},
       3.0},
      {speech::Voice::English,
       {{M::Two, false},
        {M::Hundred, false},
        {M::Forty, false},
        {M::Six, false},
        {M::Million, false},
        {M::Nine, false},
        {M::Hundred, false},
        {M::Thirteen, false},
        {M::Thousand, false},
        {M::Five, false},
        {M::Hundred, false},
        {M::Seventy, false},
        {M::Eight, false}},
       2.5},
  };
  for (const auto& row : rows) {
    const char* name = row.voice == speech::Voice::Arabic ? "Arabic" : "English";
    SCOPED_TRACE(name);
    for (const Pace pace : {Pace::Normal, Pace::Fast, Pace::Fastest}) {
      std::vector<ClipId> clips;
      for (const Said& said : row.words)
        clips.push_back(speech::ClipAt(speech::WordOf(row.voice, said.meaning, said.joined), pace));
      const Readout readout = ReadOut(clips, speech::WordGapMs(pace));
      std::printf("246913578 in words, %s, %s: %zu clips sounding %.3f s, read out in %.3f s (%d ms gaps)\n", name,
                  PaceName(pace), clips.size(), readout.sounding, readout.seconds, speech::WordGapMs(pace));
      EXPECT_EQ(readout.words, clips.size());
      EXPECT_LE(readout.longestSilence, 0.3);
      if (pace == Pace::Fastest) EXPECT_LE(readout.seconds, row.fastestSeconds);
    }
  }
}

TEST(PacedReadout, KeepsEveryWordWithNoLongSilenceBetween) {
  for (const Pace pace : {Pace::Normal, Pace::Fast, Pace::Fastest}) {
    for (const std::span<const ClipId> words :
         {std::span<const ClipId>(kNineDigits), std::span<const ClipId>(kReadoutWords)}) {
      SCOPED_TRACE(testing::Message() << "pace " << static_cast<int>(pace) << ", " << words.size() << " words");
      const Readout readout = ReadOut(words, pace);
      EXPECT_EQ(readout.words, words.size());
      EXPECT_GT(readout.seconds, 0);
      EXPECT_LE(readout.longestSilence, 0.3);
    }
  }
}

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

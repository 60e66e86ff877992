#include "sound/clip_player.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "resources/assets.h"
#include "sound/clip_output.h"
#include "tests/sound/test_clips.h"

namespace nimbrel {
namespace {

// What a sink let through: bytes [from, to) of one clip's samples.
struct Heard {
  ClipId clip;
  std::size_t from;
  std::size_t to;
  bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h) {
  return out << "clip " << h.clip << " [" << h.from << ", " << h.to << ")";
}

// A sink with a clock of its own: Elapse lets time pass and records which bytes of
// the clip in progress were played. It keeps the output's promise, one sound
// at a time, so the tests see what a listener would hear.
class FakeSink final : public ClipOutput {
 public:
  struct State {
    std::optional<ClipSound> current;
    std::size_t position = 0;
    std::vector<Heard> heard;
    bool broken = false;  // the device is gone: every call throws
  };
  explicit FakeSink(State& state) : s_(state) {}

  void Play(const ClipSound& sound) override {
    if (s_.broken) throw std::runtime_error("no audio device");
    s_.current = sound;
    s_.position = 0;
  }
  void Stop() override {
    if (s_.broken) throw std::runtime_error("no audio device");
    s_.current.reset();
  }

 private:
  State& s_;
};

void Elapse(FakeSink::State& s, int milliseconds) {
  if (!s.current) return;
  const ClipSound& c = *s.current;
  const std::size_t frame = c.channels * (c.width == SampleWidth::U8 ? 1 : 2);
  const std::size_t bytes = static_cast<std::size_t>(c.sampleRate) * milliseconds / 1000 * frame;
  const std::size_t to = std::min(c.samples.size(), s.position + bytes);
  if (to > s.position) s.heard.push_back({c.clips.front(), s.position, to});
  s.position = to;
  if (to == c.samples.size()) s.current.reset();  // ran out
}

constexpr int kLongEnough = 20'000;  // ms, longer than any clip
constexpr std::size_t kSamplesAt = 46;

class ClipPlayerTest : public testing::Test {
 protected:
  FakeSink::State sink;
  ClipPlayer player{ClipResource, std::make_unique<FakeSink>(sink)};
};

// One stored clip, as the player hands it to the output.
struct StoredClip {
  ClipId clip;
  SampleWidth width;
  std::size_t dataBytes;  // the RIFF data: clips 9 and 13 stop two bytes short of the file
};

class StoredClips : public ClipPlayerTest, public testing::WithParamInterface<StoredClip> {};

TEST_P(StoredClips, PlayOnceWholeInPlaceAtTheirOwnFormat) {
  const StoredClip row = GetParam();
  player.PlayClip(row.clip);
  ASSERT_TRUE(sink.current);
  EXPECT_TRUE(sink.current->Stored());
  EXPECT_EQ(sink.current->clips, std::vector<ClipId>{row.clip});
  EXPECT_EQ(sink.current->channels, 2);
  EXPECT_EQ(sink.current->sampleRate, 11025);
  EXPECT_EQ(sink.current->width, row.width);
  // Straight from the embedded bytes, no copy.
  EXPECT_EQ(sink.current->samples.data(), ClipResource(row.clip).data() + kSamplesAt);

  Elapse(sink, kLongEnough);
  Elapse(sink, kLongEnough);  // once, not in a loop
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{row.clip, 0, row.dataBytes}}));
}

INSTANTIATE_TEST_SUITE_P(BothWidths, StoredClips,
                         testing::Values(StoredClip{1, SampleWidth::S16LE, 48'852},
                                         StoredClip{7, SampleWidth::U8, 14'500}, StoredClip{9, SampleWidth::U8, 14'092},
                                         StoredClip{13, SampleWidth::U8, 11'540},
                                         StoredClip{16, SampleWidth::S16LE, 379'928}),
                         [](const auto& info) { return "Clip" + std::to_string(info.param.clip); });

// The clips from 57 on are mono: an English key's (16-bit) and a word that a
// readout says (8-bit) play alone as they are stored, as one channel.
TEST_F(ClipPlayerTest, MonoClipsPlayOnceWholeInPlaceAsOneChannel) {
  for (const auto& [clip, width] : {std::pair{57, SampleWidth::S16LE}, std::pair{101, SampleWidth::U8}}) {
    sink.heard.clear();
    player.PlayClip(clip);
    ASSERT_TRUE(sink.current) << "clip " << clip;
    EXPECT_TRUE(sink.current->Stored());
    EXPECT_EQ(sink.current->channels, 1) << "clip " << clip;
    EXPECT_EQ(sink.current->sampleRate, 11025);
    EXPECT_EQ(sink.current->width, width) << "clip " << clip;
    EXPECT_EQ(sink.current->samples.data(), ClipResource(clip).data() + kSamplesAt);
    const std::size_t dataBytes = sink.current->samples.size();
    EXPECT_GT(dataBytes, 11025u / 10) << "clip " << clip;
    Elapse(sink, kLongEnough);
    EXPECT_EQ(sink.heard, (std::vector<Heard>{{clip, 0, dataBytes}}));
  }
}

TEST_F(ClipPlayerTest, TheNewestClipCutsTheOneBeforeAndARepeatStartsOver) {
  player.PlayClip(kGreetingClip);
  Elapse(sink, 500);
  player.PlayClip(7);
  Elapse(sink, 100);
  player.PlayClip(7);
  Elapse(sink, kLongEnough);

  const std::size_t greetingBytes = 11025 / 2 * 4;  // 0.5 s of 16-bit stereo
  const std::size_t sevenBytes = 11025 / 10 * 2;    // 0.1 s of 8-bit stereo
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{16, 0, greetingBytes}, {7, 0, sevenBytes}, {7, 0, 14'500}}));
}

// Ids without a clip, and clips that cannot be read, play nothing: there is no
// default sound to fall back on here. They still cut the clip playing, since
// the newest click wins.
class SilentCall : public ClipPlayerTest, public testing::WithParamInterface<ClipId> {};

TEST_P(SilentCall, PlaysNothingAndCutsTheClipPlaying) {
  player.PlayClip(kGreetingClip);
  Elapse(sink, 200);
  player.PlayClip(GetParam());
  Elapse(sink, kLongEnough);
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{16, 0, 11025 / 5 * 4}}));
}

INSTANTIATE_TEST_SUITE_P(UnknownIds, SilentCall, testing::Values(0, kClipCount + 1, -1, INT_MIN, INT_MAX));

// A source holding damaged files under ids 1 to 3, and the stand-in clip 16.
std::span<const unsigned char> DamagedSource(ClipId id) noexcept {
  static const std::map<ClipId, std::vector<unsigned char>> files = [] {
    const std::vector<unsigned char> samples(400, 0x40);
    std::map<ClipId, std::vector<unsigned char>> all;
    all[1] = {'R', 'I', 'F', 'F', 0, 0};                 // cut short
    all[2] = stand_in::MakeWave(2, 11025, 24, samples);  // a width the clips never have
    all[3] = stand_in::MakeWave(2, 11025, 16, samples);
    all[3][8] = 'X';  // not a WAVE file
    const auto greeting = stand_in::TestClip(kGreetingClip);
    all[16].assign(greeting.begin(), greeting.end());
    return all;
  }();
  const auto it = files.find(id);
  return it == files.end() ? std::span<const unsigned char>{} : std::span(it->second);
}

TEST(DamagedClips, PlayNothingAndCutTheClipPlaying) {
  for (ClipId damaged : {1, 2, 3}) {
    FakeSink::State sink;
    ClipPlayer player(DamagedSource, std::make_unique<FakeSink>(sink));
    player.PlayClip(kGreetingClip);
    Elapse(sink, 200);
    player.PlayClip(damaged);
    Elapse(sink, kLongEnough);
    EXPECT_EQ(sink.heard, (std::vector<Heard>{{16, 0, 11025 / 5 * 4}})) << "damaged clip " << damaged;
  }
}

TEST_F(ClipPlayerTest, AnOutputThatFailsIsIgnoredAndUsedAgainWhenItRecovers) {
  sink.broken = true;
  player.PlayClip(7);  // noexcept: a throw escaping would end the program
  player.PlayClip(0);
  sink.broken = false;
  player.PlayClip(8);
  Elapse(sink, kLongEnough);
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{8, 0, 19'752}}));
}

}  // namespace
}  // namespace nimbrel

namespace nimbrel {
namespace {

// A sequence is one sound: the newest clip cuts it as it would a clip, and
// the samples it plays outlive the call that made them.
TEST_F(ClipPlayerTest, ASequenceIsOneSoundThatTheNextClipCuts) {
  const std::vector<ClipId> readout{15, 1, 5};
  player.PlayClips(readout);
  ASSERT_TRUE(sink.current);
  EXPECT_EQ(sink.current->clips, readout);
  EXPECT_FALSE(sink.current->Stored());
  EXPECT_EQ(sink.current->width, SampleWidth::S16LE);
  EXPECT_TRUE(sink.current->owner);
  const std::size_t whole = sink.current->samples.size();
  Elapse(sink, 300);
  player.PlayClip(7);
  Elapse(sink, kLongEnough);
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{15, 0, 11025 * 3 / 10 * 4}, {7, 0, 14'500}}));
  // Shorter than the three clips laid end to end: their silences are cut.
  EXPECT_LT(whole, 44'548u + 48'852u + 42'588u);
}

// Faster paces ask for a shorter gap between words.
TEST_F(ClipPlayerTest, ASequenceHasTheGapAskedFor) {
  const std::vector<ClipId> readout{15, 1, 5};
  player.PlayClips(readout);
  ASSERT_TRUE(sink.current);
  const std::size_t atDefault = sink.current->samples.size();
  player.PlayClips(readout, 20);
  ASSERT_TRUE(sink.current);
  // Two gaps, each 441 frames (40 ms at 11025 Hz) of 16-bit stereo shorter.
  EXPECT_EQ(atDefault - sink.current->samples.size(), 2u * 441 * 4);
}

// A mono word among the stereo Arabic clips is heard on both channels
// rather than left out.
TEST_F(ClipPlayerTest, AMonoWordAmongStereoClipsIsKept) {
  const std::vector<ClipId> mixed{15, 101, 5};
  player.PlayClips(mixed, 20);
  ASSERT_TRUE(sink.current);
  EXPECT_EQ(sink.current->clips, mixed);
  EXPECT_EQ(sink.current->channels, 2);
}

// A sequence tells its output the clips it is made of, and only those:
// an id without a clip, or a damaged clip, is no part of it.
TEST(SequenceParts, AreTheClipsItIsMadeOfInOrder) {
  const struct {
    ClipSource source;
    std::vector<ClipId> asked;
    std::vector<ClipId> made;
  } rows[] = {
      {ClipResource, {15, 1, 5}, {15, 1, 5}},
      {ClipResource, {15, 0, 5}, {15, 5}},
      {DamagedSource, {21, 16, 3, 16}, {16, 16}},
      {DamagedSource, {2, 1}, {}},  // nothing readable: stopped, not played
  };
  for (const auto& row : rows) {
    FakeSink::State sink;
    ClipPlayer player(row.source, std::make_unique<FakeSink>(sink));
    player.PlayClips(row.asked);
    if (row.made.empty()) {
      EXPECT_FALSE(sink.current) << testing::PrintToString(row.asked);
    } else {
      ASSERT_TRUE(sink.current) << testing::PrintToString(row.asked);
      EXPECT_EQ(sink.current->clips, row.made) << testing::PrintToString(row.asked);
    }
  }
}

TEST_F(ClipPlayerTest, ASequenceOfNothingReadableStopsTheClipPlaying) {
  player.PlayClip(kGreetingClip);
  Elapse(sink, 200);
  player.PlayClips(std::vector<ClipId>{0, kClipCount + 1});
  Elapse(sink, kLongEnough);
  EXPECT_EQ(sink.heard, (std::vector<Heard>{{16, 0, 11025 / 5 * 4}}));
}

}  // namespace
}  // namespace nimbrel

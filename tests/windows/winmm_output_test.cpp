// The player on Windows, with the program's resources linked into this test:
// the clips it finds there, and what its output asks of PlaySoundA. A stored
// clip goes by its id as a resource of the program's module; a sequence as
// one WAVE file in memory, once the sound before it is stopped, and that
// memory lives until the sound playing from it has been stopped.

#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "sound/clip_player.h"
#include "sound/le_bytes.h"
#include "sound/wave.h"
#include "sound/winmm_output.h"
#include "speech/vocabulary.h"

namespace nimbrel {
namespace {

using Bytes = std::vector<unsigned char>;

// One call of PlaySoundA: for a sound in memory, the WAVE file as it was then.
struct Call {
  std::uintptr_t sound;
  HMODULE module;
  DWORD flags;
  Bytes memory;
};

std::vector<Call> calls;
// The memory the last SND_MEMORY call was given, and its bytes then: the
// system may read it until the sound is stopped.
const unsigned char* playing = nullptr;
Bytes playingBytes;
bool playingLost = false;

// The RIFF file at `file`: its header and the length that header gives.
Bytes FileAt(const unsigned char* file) {
  const std::size_t size = 8 + Le32({file, 8}, 4);
  return Bytes(file, file + size);
}

BOOL RecordPlaySound(LPCSTR sound, HMODULE module, DWORD flags) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(sound);
  // Whatever the call, the sound in memory must still be there to cut.
  if (playing && Bytes(playing, playing + playingBytes.size()) != playingBytes) playingLost = true;
  Call call{reinterpret_cast<std::uintptr_t>(sound), module, flags, {}};
  // SND_RESOURCE holds the bit of SND_MEMORY.
  if ((flags & SND_RESOURCE) != SND_RESOURCE && (flags & SND_MEMORY)) {
    call.memory = FileAt(bytes);
    playing = bytes;
    playingBytes = call.memory;
  } else {
    playing = nullptr;  // stopped, or cut by the new sound
  }
  calls.push_back(call);
  return TRUE;
}

class WinmmOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    playing = nullptr;
    playingLost = false;
  }

  HMODULE module = GetModuleHandleW(nullptr);
  ClipPlayer player{ModuleClips(module), std::make_unique<WinmmOutput>(module, RecordPlaySound)};
};

constexpr DWORD kResource = SND_RESOURCE | SND_ASYNC;
constexpr DWORD kMemory = SND_MEMORY | SND_ASYNC;
constexpr std::uintptr_t kStop = 0;

TEST_F(WinmmOutputTest, AStoredClipIsPlayedAsTheModulesResource) {
  // The English voice's keys are mono clips, played the same way.
  const std::vector<ClipId> clips = {7, 1, 16, speech::KeyClip(speech::Voice::English, 7),
                                     speech::KeyClip(speech::Voice::English, kGreetingClip)};
  for (const ClipId clip : clips) player.PlayClip(clip);
  ASSERT_EQ(calls.size(), clips.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].sound, std::uintptr_t(clips[i]));
    EXPECT_EQ(calls[i].module, module);
    EXPECT_EQ(calls[i].flags, kResource);
  }
}

TEST_F(WinmmOutputTest, ASequencePlaysFromMemoryAfterTheSoundBeforeIsStopped) {
  player.PlayClip(15);
  player.PlayClips(std::vector<ClipId>{15, 1, 5});
  player.PlayClips(std::vector<ClipId>{15, 2});
  player.PlayClip(7);
  player.PlayClips(std::vector<ClipId>{15, 3});
  player.PlayClip(0);  // no clip: it stops the sound playing

  const std::vector<std::pair<std::uintptr_t, DWORD>> expected = {
      {15, kResource}, {kStop, 0}, {1, kMemory}, {kStop, 0}, {1, kMemory},
      {7, kResource},  {kStop, 0}, {1, kMemory}, {kStop, 0},
  };
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].flags, expected[i].second);
    if (expected[i].second == kMemory) {
      EXPECT_EQ(calls[i].module, nullptr);
      // One WAVE file of the composed words, in the clips' own format.
      const WaveClip read = ReadWave(calls[i].memory);
      EXPECT_EQ(read.channels, 2);
      EXPECT_EQ(read.sampleRate, 11025);
      EXPECT_EQ(read.bitsPerSample, 16);
      EXPECT_GT(read.samples.size(), 11025u);
    } else if (expected[i].second == 0) {
      EXPECT_EQ(calls[i].sound, kStop);
      EXPECT_EQ(calls[i].module, nullptr);
    } else {
      EXPECT_EQ(calls[i].sound, expected[i].first);
    }
  }
  EXPECT_FALSE(playingLost) << "a sequence's memory was given up while it could still play";
}

// A readout in the English voice is mono, as its clips are; one whose first
// clip is stereo stays stereo. Every word is in it, whatever its channels
// and sample size: an 8-bit mono word after a stereo equals, a stereo one
// after a mono equals.
TEST_F(WinmmOutputTest, ASequenceHasItsFirstClipsChannelsAndEveryWord) {
  const ClipId englishEquals = speech::KeyClip(speech::Voice::English, 15);
  const ClipId monoWord = speech::kFirstWordClip;  // 8-bit mono, as every readout word from there on
  struct Case {
    std::vector<ClipId> clips;
    int channels;
  };
  const Case cases[] = {
      {{englishEquals, monoWord}, 1},
      {{15, monoWord}, 2},
      {{englishEquals, 5}, 1},
  };
  const ClipSource clips = ModuleClips(module);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.clips));
    calls.clear();
    player.PlayClips(c.clips);
    ASSERT_FALSE(calls.empty());
    ASSERT_EQ(calls.back().flags, kMemory);
    const WaveClip read = ReadWave(calls.back().memory);
    EXPECT_EQ(read.channels, c.channels);
    EXPECT_EQ(read.bitsPerSample, 16);
    // The first clip to its last sound, then at least the sounding part of
    // the word after it.
    const WaveClip first = ReadWave(clips(c.clips[0]));
    const FrameRange word = SoundingFrames(ReadWave(clips(c.clips[1])));
    const std::size_t frames = read.samples.size() / static_cast<std::size_t>(2 * read.channels);
    EXPECT_GE(frames, SoundingFrames(first).end + (word.end - word.first));
  }
  EXPECT_FALSE(playingLost);
}

TEST_F(WinmmOutputTest, ASequenceStillPlayingIsStoppedBeforeTheOutputGoes) {
  {
    ClipPlayer own(ModuleClips(module), std::make_unique<WinmmOutput>(module, RecordPlaySound));
    own.PlayClips(std::vector<ClipId>{15, 4});
  }
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls.back().sound, kStop);
  EXPECT_EQ(calls.back().flags, 0u);
  EXPECT_FALSE(playingLost);

  // A stored clip is the system's to finish: nothing is done about it.
  calls.clear();
  {
    ClipPlayer own(ModuleClips(module), std::make_unique<WinmmOutput>(module, RecordPlaySound));
    own.PlayClip(16);
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].flags, kResource);
}

// The clips among the module's resources are the stored files, whole and in
// place; there is none outside 1 to kClipCount.
TEST(ModuleClips, AreTheStoredFilesInPlace) {
  const ClipSource clips = ModuleClips(GetModuleHandleW(nullptr));
  for (ClipId clip = 1; clip <= kClipCount; ++clip) {
    SCOPED_TRACE(clip);
    std::ifstream in(std::string(NIMBREL_CLIPS_DIR) + "/" + std::to_string(clip) + ".wav", std::ios::binary);
    ASSERT_TRUE(in);
    const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto found = clips(clip);
    EXPECT_EQ(Bytes(found.begin(), found.end()), stored);
    EXPECT_EQ(clips(clip).data(), found.data());  // the same bytes each time, not a copy
  }
  for (const ClipId none : {0, -1, kClipCount + 1}) EXPECT_TRUE(clips(none).empty()) << none;
}

}  // namespace
}  // namespace nimbrel

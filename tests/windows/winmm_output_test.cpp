// The player on Windows, with the program's resources linked into this test:
// the clips it finds there, and what its output hands a wave output device.
// The device here is a fake with a clock the test moves on: it plays only
// what it has been given, hands a block back once it has played it, and says
// how far it has played, as a real one does. Each sound gets a device in its
// own format and reaches it whole and in order, a little ahead of what has
// been heard; a cut sound's device gets, after the blocks it already had, its
// next frames fading out, and closes once they have played, while the newer
// sound has a device of its own.

#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/clip_player.h"
#include "sound/fade.h"
#include "sound/sequence.h"
#include "sound/wave.h"
#include "sound/winmm_output.h"
#include "speech/vocabulary.h"

namespace nimbrel {
namespace {

using Bytes = std::vector<unsigned char>;

struct Device {
  WAVEFORMATEX format{};
  std::vector<WAVEHDR*> queue = {};  // in the order given, not yet played out
  Bytes given = {};                  // every byte handed to it, in order
  std::size_t givenFrames = 0;
  std::size_t played = 0;     // frames
  std::size_t mostAhead = 0;  // frames it had not played yet when given more
  int openedAt = 0;
  int closedAt = 0;  // 0: open
  std::size_t playedAtClose = 0;
  bool reset = false;
};

std::mutex mutex;
std::vector<Device> devices;
int events = 0;  // opens and closes, numbered in turn
bool noDevice = false;

Device& Of(HWAVEOUT handle) { return devices[reinterpret_cast<std::uintptr_t>(handle) - 1]; }
std::size_t FrameOf(const Device& d) { return d.format.nBlockAlign; }

MMRESULT WINAPI FakeOpen(LPHWAVEOUT handle, UINT, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR, DWORD flags) {
  std::lock_guard lock(mutex);
  if (noDevice) return MMSYSERR_NODRIVER;
  EXPECT_EQ(flags, static_cast<DWORD>(CALLBACK_NULL));
  Device& d = devices.emplace_back();
  d.format = *format;
  EXPECT_EQ(callback, 0u);
  d.openedAt = ++events;
  *handle = reinterpret_cast<HWAVEOUT>(devices.size());
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakePrepare(HWAVEOUT, LPWAVEHDR header, UINT) {
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakeWrite(HWAVEOUT handle, LPWAVEHDR header, UINT) {
  std::lock_guard lock(mutex);
  Device& d = Of(handle);
  EXPECT_TRUE(header->dwFlags & WHDR_PREPARED);
  EXPECT_EQ(d.closedAt, 0);
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  d.queue.push_back(header);
  d.mostAhead = std::max(d.mostAhead, d.givenFrames - d.played);
  d.given.insert(d.given.end(), header->lpData, header->lpData + header->dwBufferLength);
  d.givenFrames += header->dwBufferLength / FrameOf(d);
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakeUnprepare(HWAVEOUT, LPWAVEHDR header, UINT) {
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakePosition(HWAVEOUT handle, LPMMTIME time, UINT) {
  std::lock_guard lock(mutex);
  time->wType = TIME_SAMPLES;
  time->u.sample = static_cast<DWORD>(Of(handle).played);
  return MMSYSERR_NOERROR;
}

void HandBack(WAVEHDR* header) { header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE; }

MMRESULT WINAPI FakeReset(HWAVEOUT handle) {
  std::lock_guard lock(mutex);
  Device& d = Of(handle);
  d.reset = true;
  for (WAVEHDR* header : d.queue) HandBack(header);
  d.queue.clear();
  return MMSYSERR_NOERROR;
}

MMRESULT WINAPI FakeClose(HWAVEOUT handle) {
  std::lock_guard lock(mutex);
  Device& d = Of(handle);
  if (!d.queue.empty()) return WAVERR_STILLPLAYING;
  d.closedAt = ++events;
  d.playedAtClose = d.played;
  return MMSYSERR_NOERROR;
}

constexpr WaveOutFunctions kFake{FakeOpen, FakePrepare, FakeWrite, FakeUnprepare, FakePosition, FakeReset, FakeClose};

// Time passes on every open device: each plays up to `ms` more of what it has.
void Elapse(int ms) {
  std::lock_guard lock(mutex);
  for (Device& d : devices) {
    if (d.closedAt) continue;
    d.played = std::min(d.givenFrames, d.played + d.format.nSamplesPerSec * ms / 1000);
    std::size_t start = d.givenFrames;
    for (auto it = d.queue.rbegin(); it != d.queue.rend(); ++it) start -= (*it)->dwBufferLength / FrameOf(d);
    while (!d.queue.empty() && start + d.queue.front()->dwBufferLength / FrameOf(d) <= d.played) {
      start += d.queue.front()->dwBufferLength / FrameOf(d);
      HandBack(d.queue.front());
      d.queue.erase(d.queue.begin());
    }
  }
}

// Lets the clock run in steps of 5 ms until `done` holds; false after 20 s.
bool RunUntil(const std::function<bool()>& done) {
  for (int step = 0; step < 4000; ++step) {
    {
      std::lock_guard lock(mutex);
      if (done()) return true;
    }
    Elapse(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the output's thread catches up
  }
  return false;
}

bool Closed(std::size_t device) { return devices.size() > device && devices[device].closedAt != 0; }

WaveClip Stored(ClipId clip) { return ReadWave(ModuleClips(GetModuleHandleW(nullptr))(clip)); }

// A clip's whole frames as its device gets them: in 16 bits, 8-bit samples
// widened.
Bytes SamplesOf(const WaveClip& clip) {
  const std::size_t frame = static_cast<std::size_t>(clip.channels * clip.bitsPerSample / 8);
  const auto whole = clip.samples.first(clip.samples.size() / frame * frame);
  if (clip.bitsPerSample == 16) return Bytes(whole.begin(), whole.end());
  Bytes wide(2 * whole.size());
  WidenU8ToS16le(whole, wide);
  return wide;
}

// Every sound ends on a tenth of a second of silence.
Bytes Ending(Bytes sound, int sampleRate, int channels) {
  sound.resize(sound.size() + static_cast<std::size_t>(sampleRate / 10 * channels * 2), 0);
  return sound;
}

class WinmmOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard lock(mutex);
    devices.clear();
    events = 0;
    noDevice = false;
  }

  std::unique_ptr<ClipPlayer> player =
      std::make_unique<ClipPlayer>(ModuleClips(GetModuleHandleW(nullptr)), std::make_unique<WinmmOutput>(&kFake));
};

// 8- and 16-bit, stereo and mono: the keys of both voices and a readout word,
// each to a device of its own channels and rate, in 16 bits, then silence.
TEST_F(WinmmOutputTest, AClipReachesItsDeviceWholeAndClosesOncePlayed) {
  const std::vector<ClipId> clips = {7, 16, speech::KeyClip(speech::Voice::English, 7), speech::kFirstWordClip};
  for (std::size_t i = 0; i < clips.size(); ++i) {
    SCOPED_TRACE(clips[i]);
    player->PlayClip(clips[i]);
    ASSERT_TRUE(RunUntil([i] { return Closed(i); }));
    const WaveClip wave = Stored(clips[i]);
    const Device& d = devices[i];
    EXPECT_EQ(d.format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(d.format.nChannels, wave.channels);
    EXPECT_EQ(static_cast<int>(d.format.nSamplesPerSec), wave.sampleRate);
    EXPECT_EQ(d.format.wBitsPerSample, 16);
    EXPECT_EQ(d.given, Ending(SamplesOf(wave), wave.sampleRate, wave.channels));
    EXPECT_EQ(d.playedAtClose, d.givenFrames) << "closed before its last frame was heard";
    EXPECT_FALSE(d.reset);
    // Never given more while it had 50 ms and a block still to play.
    EXPECT_LE(d.mostAhead, d.format.nSamplesPerSec * 60 / 1000);
  }
}

// The figure's long clip, cut a third of a second in by a key's clip or by a
// key without one: the device has its clip up to where it was handed over,
// then the 5 ms that follow fading out, then silence.
TEST_F(WinmmOutputTest, ACutClipFadesOutAfterTheFramesItWasGiven) {
  for (const ClipId next : {ClipId{1}, kNoClip}) {
    SCOPED_TRACE(next);
    SetUp();
    player->PlayClip(16);
    ASSERT_TRUE(RunUntil([] { return !devices.empty() && devices[0].played >= 11025 / 3; }));
    player->PlayClip(next);
    ASSERT_TRUE(RunUntil([] { return Closed(0); }));
    const Device& cut = devices[0];
    const WaveClip wave = Stored(16);
    const Bytes samples = SamplesOf(wave);
    const std::size_t frame = FrameOf(cut);
    const std::size_t fadeBytes = FadeFrames(wave.sampleRate) * frame;
    const std::size_t tailBytes = Ending({}, wave.sampleRate, wave.channels).size();
    ASSERT_GT(cut.given.size(), fadeBytes + tailBytes);
    const std::size_t kept = cut.given.size() - fadeBytes - tailBytes;
    Bytes expected(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(kept));
    const Bytes fade = FadeOut(wave.samples, SampleWidth::S16LE, wave.channels, kept / frame,
                               FadeFrames(wave.sampleRate), SampleWidth::S16LE);
    expected.insert(expected.end(), fade.begin(), fade.end());
    EXPECT_EQ(cut.given, Ending(expected, wave.sampleRate, wave.channels));
    EXPECT_LT(kept / frame, static_cast<std::size_t>(wave.sampleRate / 2)) << "it played on long after the cut";
    EXPECT_EQ(cut.playedAtClose, cut.givenFrames) << "the fade was not heard to its end";
    if (next != kNoClip) {
      ASSERT_EQ(devices.size(), 2u);
      EXPECT_LT(devices[1].openedAt, cut.closedAt) << "the new clip waited for the cut one";
      EXPECT_TRUE(RunUntil([] { return Closed(1); }));
      EXPECT_EQ(devices[1].given, Ending(SamplesOf(Stored(next)), 11025, 2));
    } else {
      EXPECT_EQ(devices.size(), 1u);
    }
  }
}

// A readout in the English voice is mono, as its clips are; one whose first
// clip is stereo stays stereo; either is the words composed as the player
// composes them, in 16 bits.
TEST_F(WinmmOutputTest, ASequencePlaysItsComposedWords) {
  const ClipId englishEquals = speech::KeyClip(speech::Voice::English, 15);
  const ClipId monoWord = speech::kFirstWordClip;  // 8-bit mono, as every readout word from there on
  struct Case {
    std::vector<ClipId> clips;
    int channels;
  };
  const Case cases[] = {{{englishEquals, monoWord}, 1}, {{15, monoWord}, 2}, {{15, 1, 5}, 2}};
  const ClipSource clips = ModuleClips(GetModuleHandleW(nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.clips));
    SetUp();
    player->PlayClips(c.clips);
    ASSERT_TRUE(RunUntil([] { return Closed(0); }));
    std::vector<std::span<const unsigned char>> files;
    for (const ClipId clip : c.clips) files.push_back(clips(clip));
    const auto composed = ComposeSequence(files, static_cast<int>(kWordGap.count()));
    ASSERT_TRUE(composed);
    EXPECT_EQ(devices[0].format.nChannels, c.channels);
    EXPECT_EQ(devices[0].format.wBitsPerSample, 16);
    EXPECT_EQ(devices[0].given, Ending(composed->samples, composed->sampleRate, composed->channels));
  }
}

TEST_F(WinmmOutputTest, WithoutADeviceItIsSilentAndTriesAgainWithTheNextClip) {
  {
    std::lock_guard lock(mutex);
    noDevice = true;
  }
  player->PlayClip(7);
  player->PlayClip(16);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard lock(mutex);
    EXPECT_TRUE(devices.empty());
    noDevice = false;
  }
  player->PlayClip(8);
  ASSERT_TRUE(RunUntil([] { return Closed(0); }));
  EXPECT_EQ(devices[0].given, Ending(SamplesOf(Stored(8)), 11025, 2));
}

TEST_F(WinmmOutputTest, DevicesStillPlayingAreStoppedAndClosedWhenTheOutputGoes) {
  player->PlayClip(16);
  ASSERT_TRUE(RunUntil([] { return !devices.empty() && devices[0].played > 0; }));
  player->PlayClip(15);
  ASSERT_TRUE(RunUntil([] { return devices.size() == 2; }));
  player.reset();
  std::lock_guard lock(mutex);
  for (const Device& d : devices) {
    EXPECT_NE(d.closedAt, 0);
    EXPECT_TRUE(d.queue.empty());
  }
}

// A device whose clock stops (its sound device gone mid-clip) is let go a
// moment later, so nothing waits on it for ever.
TEST_F(WinmmOutputTest, ADeviceThatStopsPlayingIsLetGo) {
  player->PlayClip(16);
  ASSERT_TRUE(RunUntil([] { return !devices.empty() && devices[0].played > 11025 / 10; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));  // no time passes on the device
  std::lock_guard lock(mutex);
  EXPECT_NE(devices[0].closedAt, 0);
  EXPECT_TRUE(devices[0].reset);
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

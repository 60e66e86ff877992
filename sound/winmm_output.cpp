#include "sound/winmm_output.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "sound/fade.h"
#include "sound/wave.h"
#include "win32_system/system_library.h"

namespace nimbrel {

namespace {

// A sound goes to its device in blocks of this length, and no further ahead
// of what has been heard than kAhead: enough that a busy machine leaves no
// gap in a word, little enough that a cut clip falls silent soon after.
constexpr DWORD kBlockMs = 10;
constexpr DWORD kAheadMs = 50;
// How often the thread looks at the devices while one plays. The devices
// have no callback: under Wine, a device that signals an event as it hands
// blocks back threw the window's own move loop off, and a dragged window
// landed far from the pointer.
constexpr DWORD kPollMs = 10;
// Every sound ends on this much silence. A device may say it has played
// frames that are still on their way to the speaker, and closing it drops
// them: what it drops is then silence, never the end of a word or its fade.
constexpr DWORD kTailMs = 100;
// Blocks in flight: those ahead, the fade, the silence and one spare.
constexpr std::size_t kBlocks = kAheadMs / kBlockMs + 3;
// A device whose position has not moved for this long has stopped playing,
// whatever it was given: it is let go.
constexpr ULONGLONG kStalledMs = 500;

const WaveOutFunctions* LoadWaveOut() noexcept {
  // Never freed: the devices' own threads may run up to the program's end.
  static const win32::SystemLibrary* const winmm = new win32::SystemLibrary(L"winmm.dll");
  static const WaveOutFunctions functions{
      winmm->Find<decltype(waveOutOpen)>("waveOutOpen"),
      winmm->Find<decltype(waveOutPrepareHeader)>("waveOutPrepareHeader"),
      winmm->Find<decltype(waveOutWrite)>("waveOutWrite"),
      winmm->Find<decltype(waveOutUnprepareHeader)>("waveOutUnprepareHeader"),
      winmm->Find<decltype(waveOutGetPosition)>("waveOutGetPosition"),
      winmm->Find<decltype(waveOutReset)>("waveOutReset"),
      winmm->Find<decltype(waveOutClose)>("waveOutClose"),
  };
  const bool complete = functions.open && functions.prepare && functions.write && functions.unprepare &&
                        functions.position && functions.reset && functions.close;
  return complete ? &functions : nullptr;
}

}  // namespace

void LoadSystemSound() noexcept { SystemWaveOut(); }

const WaveOutFunctions* SystemWaveOut() noexcept {
  static const WaveOutFunctions* const functions = LoadWaveOut();
  return functions;
}

// The background half: requests cross from the caller's thread under a mutex
// and an event wakes the thread, which alone touches the devices; while one
// plays, it also looks at them every kPollMs.
class WinmmOutput::Feeder {
 public:
  explicit Feeder(const WaveOutFunctions& waveOut) : waveOut_(waveOut) {}
  ~Feeder();
  Feeder(const Feeder&) = delete;
  Feeder& operator=(const Feeder&) = delete;

  bool Start();
  void Post(const ClipSound* sound);

 private:
  struct Block {
    WAVEHDR header{};
    std::vector<unsigned char> bytes;
    bool queued = false;
  };
  struct Voice {
    Voice(HWAVEOUT d, const ClipSound& s, std::size_t f) : device(d), sound(s), frame(f) {}
    HWAVEOUT device;
    ClipSound sound;
    std::size_t frame;             // bytes of the clip's own samples
    std::size_t next = 0;          // bytes of the samples handed to the device
    std::size_t queuedFrames = 0;  // frames handed to it, the fade's too
    bool cut = false;
    bool faded = false;   // the fade is queued, or nothing was left to fade
    bool tailed = false;  // the closing silence is queued
    std::size_t lastPlayed = 0;
    ULONGLONG movedAt = 0;
    std::array<Block, kBlocks> blocks{};
  };

  void Run();
  void Open(const ClipSound& sound);
  bool Service(Voice& voice);  // true once it has played all it will
  std::size_t Played(Voice& voice);
  static Block* FreeBlock(Voice& voice);
  static bool AnyQueued(const Voice& voice);
  bool Queue(Voice& voice, std::span<const unsigned char> bytes, SampleWidth width);
  void Close(Voice& voice);

  const WaveOutFunctions& waveOut_;
  HANDLE wake_ = nullptr;
  std::thread thread_;

  std::mutex requestMutex_;
  bool quit_ = false;
  bool requested_ = false;
  std::optional<ClipSound> request_;

  std::list<Voice> voices_;  // the thread's alone; a list, as devices hold their blocks' headers
};

bool WinmmOutput::Feeder::Start() {
  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!wake_) return false;
  try {
    thread_ = std::thread(&Feeder::Run, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

WinmmOutput::Feeder::~Feeder() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(requestMutex_);
      quit_ = true;
    }
    SetEvent(wake_);
    thread_.join();
  }
  if (wake_) CloseHandle(wake_);
}

void WinmmOutput::Feeder::Post(const ClipSound* sound) {
  // Copied, and the request it replaces let go, outside the lock.
  std::optional<ClipSound> request;
  if (sound) request = *sound;
  {
    std::lock_guard lock(requestMutex_);
    requested_ = true;
    request_.swap(request);
  }
  SetEvent(wake_);
}

void WinmmOutput::Feeder::Run() {
  // A block late is a gap in a word.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  for (;;) {
    WaitForSingleObject(wake_, voices_.empty() ? INFINITE : kPollMs);
    bool requested;
    std::optional<ClipSound> sound;
    {
      std::lock_guard lock(requestMutex_);
      if (quit_) break;
      requested = std::exchange(requested_, false);
      sound = std::exchange(request_, std::nullopt);
    }
    if (requested) {
      for (Voice& voice : voices_) voice.cut = true;  // the newest click wins
      if (sound) Open(*sound);
    }
    for (auto voice = voices_.begin(); voice != voices_.end();) {
      if (Service(*voice)) {
        Close(*voice);
        voice = voices_.erase(voice);
      } else {
        ++voice;
      }
    }
  }
  for (Voice& voice : voices_) Close(voice);
  voices_.clear();
}

void WinmmOutput::Feeder::Open(const ClipSound& sound) {
  // Every sound goes to its device as 16-bit samples, 8-bit ones widened on
  // the way: a device that runs short fills the gap with zero bytes, which to
  // 8-bit unsigned samples are not silence but the lowest value, heard as a
  // loud click.
  const WORD bits = 16;
  if (sound.channels < 1 || sound.channels > 2 || sound.sampleRate <= 0) return;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(sound.channels);
  format.nSamplesPerSec = static_cast<DWORD>(sound.sampleRate);
  format.wBitsPerSample = bits;
  format.nBlockAlign = static_cast<WORD>(format.nChannels * bits / 8);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  // The clip's whole frames only; a stray byte at the end is dropped.
  const std::size_t frame = format.nBlockAlign / (sound.width == SampleWidth::U8 ? 2 : 1);
  if (sound.samples.size() < frame) return;
  HWAVEOUT device = nullptr;
  if (waveOut_.open(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    return;  // no device now: silent, and tried again with the next clip
  }
  Voice& voice = voices_.emplace_back(device, sound, frame);
  voice.sound.samples = sound.samples.first(sound.samples.size() / frame * frame);
  voice.movedAt = GetTickCount64();
}

std::size_t WinmmOutput::Feeder::Played(Voice& voice) {
  MMTIME time{};
  time.wType = TIME_SAMPLES;
  std::size_t played = voice.lastPlayed;
  if (waveOut_.position(voice.device, &time, sizeof time) == MMSYSERR_NOERROR) {
    if (time.wType == TIME_SAMPLES) played = time.u.sample;
    if (time.wType == TIME_BYTES) played = time.u.cb / (2 * static_cast<std::size_t>(voice.sound.channels));
  }
  if (played != voice.lastPlayed) {
    voice.lastPlayed = played;
    voice.movedAt = GetTickCount64();
  }
  return played;
}

bool WinmmOutput::Feeder::AnyQueued(const Voice& voice) {
  return std::any_of(voice.blocks.begin(), voice.blocks.end(), [](const Block& b) { return b.queued; });
}

WinmmOutput::Feeder::Block* WinmmOutput::Feeder::FreeBlock(Voice& voice) {
  for (Block& block : voice.blocks) {
    if (!block.queued) return &block;
  }
  return nullptr;
}

bool WinmmOutput::Feeder::Queue(Voice& voice, std::span<const unsigned char> bytes, SampleWidth width) {
  Block* const free = FreeBlock(voice);
  if (!free) return false;
  if (width == SampleWidth::U8) {
    free->bytes.resize(2 * bytes.size());
    WidenU8ToS16le(bytes, free->bytes);
  } else {
    free->bytes.assign(bytes.begin(), bytes.end());
  }
  free->header = WAVEHDR{};
  free->header.lpData = reinterpret_cast<LPSTR>(free->bytes.data());
  free->header.dwBufferLength = static_cast<DWORD>(free->bytes.size());
  if (waveOut_.prepare(voice.device, &free->header, sizeof free->header) != MMSYSERR_NOERROR) return false;
  if (waveOut_.write(voice.device, &free->header, sizeof free->header) != MMSYSERR_NOERROR) {
    waveOut_.unprepare(voice.device, &free->header, sizeof free->header);
    return false;
  }
  free->queued = true;
  voice.queuedFrames += free->bytes.size() / (2 * static_cast<std::size_t>(voice.sound.channels));
  return true;
}

bool WinmmOutput::Feeder::Service(Voice& voice) {
  for (Block& block : voice.blocks) {
    if (block.queued && (block.header.dwFlags & WHDR_DONE)) {
      waveOut_.unprepare(voice.device, &block.header, sizeof block.header);
      block.queued = false;
    }
  }
  const std::size_t played = Played(voice);
  const std::span<const unsigned char> samples = voice.sound.samples;
  const auto rate = static_cast<std::size_t>(voice.sound.sampleRate);
  if (!voice.cut) {
    const std::size_t ahead = rate * kAheadMs / 1000;
    while (voice.next < samples.size() && voice.queuedFrames < played + ahead) {
      // The first block holds all that goes ahead: a device may start only
      // once it has a block's worth, and the click is heard the sooner.
      const std::size_t blockMs = voice.next == 0 ? kAheadMs : kBlockMs;
      const std::size_t block = std::max<std::size_t>(1, rate * blockMs / 1000) * voice.frame;
      const std::size_t n = std::min(block, samples.size() - voice.next);
      if (!Queue(voice, samples.subspan(voice.next, n), voice.sound.width)) break;
      voice.next += n;
    }
  } else if (!voice.faded) {
    // Straight after the last frame handed over: the fade follows on it.
    const std::vector<unsigned char> fade =
        FadeOut(samples, voice.sound.width, voice.sound.channels, voice.next / voice.frame,
                FadeFrames(voice.sound.sampleRate), SampleWidth::S16LE);
    // Without a free block it waits for one; a device that refuses it is
    // let go without.
    if (fade.empty() || FreeBlock(voice)) {
      if (!fade.empty()) Queue(voice, fade, SampleWidth::S16LE);
      voice.faded = true;
    }
  }
  bool over = voice.cut ? voice.faded : voice.next >= samples.size();
  if (over && !voice.tailed) {
    const std::size_t frames = rate * kTailMs / 1000;
    if (FreeBlock(voice)) {
      const std::vector<unsigned char> silence(frames * 2 * static_cast<std::size_t>(voice.sound.channels), 0);
      Queue(voice, silence, SampleWidth::S16LE);
      voice.tailed = true;
    }
    over = voice.tailed;
  }
  // A device that stopped playing is let go whatever it was given.
  return (over && !AnyQueued(voice) && played >= voice.queuedFrames) || GetTickCount64() - voice.movedAt >= kStalledMs;
}

void WinmmOutput::Feeder::Close(Voice& voice) {
  // Stopped at once: a device is closed before its sound is over only when
  // the output goes.
  if (AnyQueued(voice)) waveOut_.reset(voice.device);
  for (Block& block : voice.blocks) {
    if (block.queued) waveOut_.unprepare(voice.device, &block.header, sizeof block.header);
    block.queued = false;
  }
  waveOut_.close(voice.device);
}

WinmmOutput::WinmmOutput(const WaveOutFunctions* functions) noexcept : functions_(functions) {}

WinmmOutput::~WinmmOutput() = default;

void WinmmOutput::Request(const ClipSound* sound) {
  if (!feeder_) {
    if (!sound) return;  // nothing can be playing yet
    const WaveOutFunctions* functions = functions_ ? functions_ : SystemWaveOut();
    if (!functions) return;  // no winmm.dll: silent
    auto feeder = std::make_unique<Feeder>(*functions);
    if (!feeder->Start()) return;  // silent now; tried again on the next clip
    feeder_ = std::move(feeder);
  }
  feeder_->Post(sound);
}

void WinmmOutput::Play(const ClipSound& sound) { Request(&sound); }
void WinmmOutput::Stop() { Request(nullptr); }

ClipSource ModuleClips(HMODULE module) {
  return [module](ClipId clip) -> std::span<const unsigned char> {
    if (!IsClipId(clip)) return {};
    const std::string_view bytes = win32::ResourceBytes(module, MAKEINTRESOURCEA(clip), "WAVE");
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
  };
}

}  // namespace nimbrel

#pragma once
// Plays clips on Windows through its multimedia functions' wave output
// (waveOut, from a winmm.dll taken from the system folder:
// win32_system/system_library.h). Each sound has a device of its own, opened
// for its format and fed in short blocks by one background thread, never more
// than a few tens of milliseconds ahead of what has been heard; Play and Stop
// only leave a request for that thread, so a click never waits for the device.
// A sound that is cut gets no more blocks of its own: after those already
// queued come its next frames fading out (fade.h), and then its device closes,
// while the newer sound plays on a device of its own.
// Without a sound device or winmm.dll the calculator works silently.

#include <windows.h>

#include <mmsystem.h>

#include <memory>

#include "sound/clip_output.h"
#include "sound/clip_player.h"

namespace nimbrel {

// The wave output functions the output calls: winmm's (SystemWaveOut), or a
// test's.
struct WaveOutFunctions {
  decltype(&waveOutOpen) open;
  decltype(&waveOutPrepareHeader) prepare;
  decltype(&waveOutWrite) write;
  decltype(&waveOutUnprepareHeader) unprepare;
  decltype(&waveOutGetPosition) position;
  decltype(&waveOutReset) reset;
  decltype(&waveOutClose) close;
};

// Loads winmm.dll from the system folder, if it is not loaded yet: at
// start-up, so that the first click's clip does not wait for it.
void LoadSystemSound() noexcept;

// winmm.dll's wave output functions (loaded by LoadSystemSound, or here the
// first time); null without that DLL or one of them, and the calculator then
// works silently, as without a sound device.
const WaveOutFunctions* SystemWaveOut() noexcept;

class WinmmOutput final : public ClipOutput {
 public:
  // `functions` null: the system's. Nothing starts before the first clip.
  explicit WinmmOutput(const WaveOutFunctions* functions = nullptr) noexcept;
  // Every device still playing is stopped and closed before the output goes.
  ~WinmmOutput() override;
  WinmmOutput(const WinmmOutput&) = delete;
  WinmmOutput& operator=(const WinmmOutput&) = delete;

  void Play(const ClipSound& sound) override;
  void Stop() override;

 private:
  class Feeder;
  void Request(const ClipSound* sound);

  const WaveOutFunctions* functions_;
  std::unique_ptr<Feeder> feeder_;  // made on the first clip
};

// The clips among `module`'s resources of type "WAVE", in place.
ClipSource ModuleClips(HMODULE module);

}  // namespace nimbrel

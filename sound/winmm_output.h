#pragma once
// Plays clips on Windows through its multimedia function PlaySoundA
// (winmm.dll, taken from the system folder: win32_system/system_library.h). A
// stored clip plays as the system plays a resource, found by its id in the
// program's own module; a composed sequence plays from memory, as one WAVE
// file. Both play asynchronously, and a new sound cuts the one playing, as the
// system does.
// Without a sound device or winmm.dll the calculator works silently.

#include <windows.h>

#include <vector>

#include "sound/clip_output.h"
#include "sound/clip_player.h"

namespace nimbrel {

// PlaySoundA's arguments and result: the program's (PlaySystemSound), or a
// test's.
using PlaySoundFunction = BOOL (*)(LPCSTR sound, HMODULE module, DWORD flags);

// Loads winmm.dll from the system folder, if it is not loaded yet: at
// start-up, so that the first click's clip does not wait for it.
void LoadSystemSound() noexcept;

// PlaySoundA of winmm.dll (loaded by LoadSystemSound, or here the first
// time). Without that DLL or its function it plays nothing and gives FALSE:
// the calculator then works silently, as without a sound device.
BOOL PlaySystemSound(LPCSTR sound, HMODULE module, DWORD flags) noexcept;

class WinmmOutput final : public ClipOutput {
 public:
  // `module` is the program's own, as start-up took it, whose "WAVE"
  // resources are the stored clips.
  explicit WinmmOutput(HMODULE module, PlaySoundFunction play = nullptr) noexcept;
  // A sequence still playing is stopped before its memory goes.
  ~WinmmOutput() override;
  WinmmOutput(const WinmmOutput&) = delete;
  WinmmOutput& operator=(const WinmmOutput&) = delete;

  void Play(const ClipSound& sound) override;
  void Stop() override;

 private:
  HMODULE module_;
  PlaySoundFunction play_;
  std::vector<unsigned char> sequence_;  // the WAVE file of the sequence playing
};

// The clips among `module`'s resources of type "WAVE", in place.
ClipSource ModuleClips(HMODULE module);

}  // namespace nimbrel

#pragma once
// Plays clips on Windows through its multimedia function PlaySoundA (winmm.dll,
// taken from the system folder: win32/system_library.h). A stored clip plays
// as the system plays a resource, found by its id in the program's own
// module; a composed sequence plays from memory, as one WAVE file. Both play
// asynchronously, and a new sound cuts the one playing, as the system does.
// Without a sound device or winmm.dll the calculator works silently.

#include <windows.h>

#include <vector>

#include "sound/clip_output.h"
#include "sound/clip_player.h"

namespace nimbrel {

// PlaySoundA's arguments and result: the program's (win32::PlaySystemSound),
// or a test's.
using PlaySoundFunction = BOOL (*)(LPCSTR sound, HMODULE module, DWORD flags);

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

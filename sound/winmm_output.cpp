#include "sound/winmm_output.h"

#include <mmsystem.h>

#include <span>
#include <string_view>

#include "sound/wave.h"
#include "win32_system/system_library.h"

namespace nimbrel {

namespace {

decltype(PlaySoundA)* WinmmPlaySound() noexcept {
  // Never freed: an asynchronous sound plays on after the call, on winmm's
  // own threads, up to the program's very end.
  static const win32::SystemLibrary* const winmm = new win32::SystemLibrary(L"winmm.dll");
  static decltype(PlaySoundA)* const playSound = winmm->Find<decltype(PlaySoundA)>("PlaySoundA");
  return playSound;
}

}  // namespace

void LoadSystemSound() noexcept { WinmmPlaySound(); }

BOOL PlaySystemSound(LPCSTR sound, HMODULE module, DWORD flags) noexcept {
  decltype(PlaySoundA)* const playSound = WinmmPlaySound();
  return playSound ? playSound(sound, module, flags) : FALSE;
}

WinmmOutput::WinmmOutput(HMODULE module, PlaySoundFunction play) noexcept
    : module_(module), play_(play ? play : PlaySystemSound) {}

WinmmOutput::~WinmmOutput() {
  if (!sequence_.empty()) play_(nullptr, nullptr, 0);
}

void WinmmOutput::Play(const ClipSound& sound) {
  if (sound.Stored() && sound.clips.size() == 1) {
    // The system finds the clip itself; the sequence before, if any, is cut
    // and its memory kept until the next sequence or stop.
    play_(MAKEINTRESOURCEA(sound.clips.front()), module_, SND_RESOURCE | SND_ASYNC);
    return;
  }
  // The sound playing is stopped before its memory is given up; the new one
  // then plays from memory, asynchronously, as a clip does.
  Stop();
  const int bits = sound.width == SampleWidth::U8 ? 8 : 16;
  sequence_ = WaveFileOf(WaveClip{sound.channels, sound.sampleRate, bits, sound.samples});
  play_(reinterpret_cast<LPCSTR>(sequence_.data()), nullptr, SND_MEMORY | SND_ASYNC);
}

void WinmmOutput::Stop() {
  play_(nullptr, nullptr, 0);
  sequence_ = {};
}

ClipSource ModuleClips(HMODULE module) {
  return [module](ClipId clip) -> std::span<const unsigned char> {
    if (!IsClipId(clip)) return {};
    const std::string_view bytes = win32::ResourceBytes(module, MAKEINTRESOURCEA(clip), "WAVE");
    return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
  };
}

}  // namespace nimbrel

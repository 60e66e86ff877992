/*
 * Finds resources in a module and loads DLLs from the system folder alone; the two sound functions
 * at the end share one winmm.dll, loaded on first use.
 */
#include "win32/system_library.h"

#include <mmsystem.h>

namespace nimbrel::win32 {

std::string_view ResourceBytes(HMODULE resources, const char* name, const char* type) {
  HRSRC found = FindResourceA(resources, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(resources, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  // The view points into the module's own mapped resource, not a copy, so it must not outlive the
  // loaded module.
  return {static_cast<const char*>(bytes), SizeofResource(resources, found)};
}

SystemLibrary::SystemLibrary(const wchar_t* name) noexcept
    : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}

SystemLibrary::~SystemLibrary() {
  if (module_) FreeLibrary(module_);
}

FARPROC SystemLibrary::FindAddress(const char* name) const noexcept {
  return module_ ? GetProcAddress(module_, name) : nullptr;
}

namespace {

decltype(PlaySoundA)* PlaySoundFunction() noexcept {
  // Never freed: an asynchronous sound plays on after the call, on winmm's
  // own threads, up to the program's very end.
  static const SystemLibrary* const winmm = new SystemLibrary(L"winmm.dll");
  // Looked up once: if the DLL or function is missing, the null is kept and later calls do not try
  // again.
  static decltype(PlaySoundA)* const playSound = winmm->Find<decltype(PlaySoundA)>("PlaySoundA");
  return playSound;
}

}  // namespace

// Called early, this spares the first sound the load.
void LoadSystemSound() noexcept { PlaySoundFunction(); }

BOOL PlaySystemSound(LPCSTR sound, HMODULE module, DWORD flags) noexcept {
  decltype(PlaySoundA)* const playSound = PlaySoundFunction();
  return playSound ? playSound(sound, module, flags) : FALSE;
}

}  // namespace nimbrel::win32

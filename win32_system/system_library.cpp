/*
 * Reads module resources in place, and keeps a system DLL loaded from an object's construction to
 * its destruction.
 */
#include "win32_system/system_library.h"

namespace nimbrel::win32 {

std::string_view ResourceBytes(HMODULE resources, const char* name, const char* type) {
  HRSRC found = FindResourceA(resources, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(resources, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  // Nothing is copied: the view dies with the module and need not end in a null.
  return {static_cast<const char*>(bytes), SizeofResource(resources, found)};
}

SystemLibrary::SystemLibrary(const wchar_t* name) noexcept
    : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}

SystemLibrary::~SystemLibrary() {
  // This may unload the DLL, so pointers from Find must not outlive the object.
  if (module_) FreeLibrary(module_);
}

FARPROC SystemLibrary::FindAddress(const char* name) const noexcept {
  return module_ ? GetProcAddress(module_, name) : nullptr;
}

}  // namespace nimbrel::win32

#include "sound/pulse_library.h"

#include <dlfcn.h>

namespace nimbrel {

std::optional<PulseLibrary> LoadPulseLibrary(const char* file) noexcept {
  void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return std::nullopt;
  PulseLibrary library;
  bool complete = true;
#define NIMBREL_PULSE_RESOLVE(name)                                              \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name)); \
  complete = complete && library.name;
  NIMBREL_PULSE_FUNCTIONS(NIMBREL_PULSE_RESOLVE)
#undef NIMBREL_PULSE_RESOLVE
  if (!complete) {
    dlclose(handle);  // none of it was used
    return std::nullopt;
  }
  // Never closed: the library keeps threads and exit handlers of its own.
  return library;
}

}  // namespace nimbrel

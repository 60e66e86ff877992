#include "win32/app_title.h"

#include <windows.h>

#include "face/rules.h"

namespace nimbrel::win32 {

std::string ThisApplicationTitle() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      // Windows programs keep their file's own first letter.
      return face::ApplicationTitle(path, "\\/:", /*capitalFirst=*/false);
    }
    path.resize(path.size() * 2);  // cut short: a longer path
  }
}

}  // namespace nimbrel::win32

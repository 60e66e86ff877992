#include "win32/app_title.h"

#include <windows.h>

namespace nimbrel::win32 {

std::string ApplicationTitle(std::string_view programPath) {
  const std::size_t slash = programPath.find_last_of("\\/:");
  std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  std::string title(name.substr(0, 255));
  // The ANSI code page's own letters are lower-cased too.
  if (title.size() > 1) CharLowerBuffA(title.data() + 1, static_cast<DWORD>(title.size() - 1));
  return title;
}

std::string ThisApplicationTitle() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return ApplicationTitle(path);
    }
    path.resize(path.size() * 2);  // cut short: a longer path
  }
}

}  // namespace nimbrel::win32

#include "win32/user_locale.h"

#include <windows.h>

#include <cwchar>
#include <string_view>
#include <vector>

#include "win32/face_paint.h"

namespace nimbrel::win32 {

std::string LocaleSeparator() {
  wchar_t separator[8] = {};
  const int length = GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, separator, 8);
  // The length counts the final NUL; 0 is a failure.
  return length > 1 ? Utf8(std::wstring_view(separator, static_cast<std::size_t>(length - 1))) : std::string();
}

face::Language SpokenLanguage() {
  std::vector<std::string> languages;
  ULONG count = 0, size = 0;
  if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
    std::wstring names(size, L'\0');
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
      // One name after another, each ending in a NUL, the list in two.
      for (const wchar_t* name = names.c_str(); *name; name += std::wcslen(name) + 1) languages.push_back(Utf8(name));
    }
  }
  if (languages.empty()) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0) {
      languages.push_back(Utf8(name));
    }
  }
  return face::LanguageFor(languages);
}

}  // namespace nimbrel::win32

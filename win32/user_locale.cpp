#include "win32/user_locale.h"

#include <windows.h>

#include "engine/number_text.h"

namespace nimbrel::win32 {

char DecimalSeparatorOf(std::string_view localeDecimal) {
  if (localeDecimal.empty()) return '.';
  const unsigned char first = static_cast<unsigned char>(localeDecimal.front());
  if (first <= ' ' || first >= 0x7F) return '.';
  if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == 'E' || first == 'e') return '.';
  return static_cast<char>(first);
}

void ReadDecimalPointChar() {
  char separator[8] = {};
  const int length = GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, separator, sizeof separator);
  // The length counts the final NUL; 0 is a failure.
  DecimalPointChar = DecimalSeparatorOf(length > 1 ? std::string_view(separator, length - 1) : std::string_view());
}

void FollowLocaleChange() {
  SetThreadLocale(LOCALE_USER_DEFAULT);
  ReadDecimalPointChar();
}

}  // namespace nimbrel::win32

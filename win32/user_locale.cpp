#include "win32/user_locale.h"

#include <windows.h>

#include "engine/number_text.h"
#include "face/rules.h"
#include "win32/face_paint.h"

namespace nimbrel::win32 {

void ReadDecimalPointChar() {
  wchar_t separator[8] = {};
  const int length = GetLocaleInfoW(GetThreadLocale(), LOCALE_SDECIMAL, separator, 8);
  // The length counts the final NUL; 0 is a failure.
  DecimalPointChar = face::DecimalSeparatorFor(length > 1 ? Utf8(std::wstring_view(separator, length - 1)) : "");
}

void FollowLocaleChange() {
  SetThreadLocale(LOCALE_USER_DEFAULT);
  ReadDecimalPointChar();
}

}  // namespace nimbrel::win32

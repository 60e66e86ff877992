#pragma once
// What the calculator takes from the user's locale on Windows: the decimal
// separator the number texts use (DecimalPointChar), by the face's rule
// (face/rules.h, DecimalSeparatorFor). It is read from the
// thread's locale at start-up, and again whenever the system says that its
// settings changed or that the task bar was made anew (then after taking the
// user's current locale as the thread's). Whether the locale reads right to
// left is face_paint.h's RightToLeftLocale.

namespace nimbrel::win32 {

// Sets DecimalPointChar from GetThreadLocale()'s LOCALE_SDECIMAL.
void ReadDecimalPointChar();

// Takes the user's locale as the thread's (SetThreadLocale(LOCALE_USER_DEFAULT))
// and reads DecimalPointChar again: on WM_SETTINGCHANGE and "TaskbarCreated".
void FollowLocaleChange();

}  // namespace nimbrel::win32

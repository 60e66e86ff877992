#pragma once
// Conversions between numbers and display text.
//
// Both conversions are the calculator's own: a general-purpose printf/strtod
// writes "1e+15" and reads "inf", while the display must show 1E15 and must
// reject what it cannot show back. Worked examples, with "." as separator
// (re-run by the engine tests):
//
//   NumberToText(0.1 + 0.2)          "0.3"
//   NumberToText(2.0 / 3)            "0.666666666666667"
//   NumberToText(999999999999999.0)  "999999999999999"
//   NumberToText(1e15)               "1E15"
//   NumberToText(0.00001)            "1E-5"
//   NumberToText(-0.0)               "0"
//   TextToNumber("  7  ")            7
//   TextToNumber("1.234567E")        1.234567  (an exponent without digits is 0)
//   TextToNumber("-.")               minus zero
//   TextToNumber("1E1600")           10^1600: accepted; StoreDouble of it throws EOverflow
//   TextToNumber("1E5000")           throws: the exponent stops at 500, "0" is left over

#include <string>
#include <string_view>

#include "engine/extended.h"

namespace nimbrel {

// The decimal separator of the conversions that are given none, read at the
// moment of each call. The calculator gives its own (Calculator::
// SetDecimalSeparator); this one serves the developer tools and stays "."
// unless they set it. It must be one that IsUsableSeparator accepts.
extern char DecimalPointChar;

// Whether texts written with `c` as the separator read back as the same
// numbers: not a digit, a sign, a space, E or e (a quarter would be "0E25"),
// nor NUL.
constexpr bool IsUsableSeparator(char c) {
  return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != ' ' && c != 'E' && c != 'e' && c != '\0';
}

// General format, 15 significant digits, 1 to 22 characters; never throws.
//  - NAN, INF, -INF; both zeros give "0".
//  - |x| is rounded to 18 digits with a 64-bit significand, then to 15 by the
//    16th digit alone; trailing zeros go.
//  - Plain form for decimal exponents 0.0001 <= |x| < 10^15 after rounding,
//    else d[.ddd]E[-]n, with no "+" and no leading exponent zeros.
// `separator` must be one that IsUsableSeparator accepts.
std::string NumberToText(double x, char separator);
std::string NumberToText(double x);  // with DecimalPointChar

// Reads a number with a 64-bit significand. Throws EConvertError carrying the
// whole text when it does not accept it:
//   spaces* [+-] digits* [sep digits*] [(E|e) [+-] digits] spaces*
// with at least one digit or the separator before the exponent. Exponent
// digits are taken while the exponent so far is below 500; one left over
// rejects the text. A value beyond the extended range is rejected; a value
// below it becomes a tiny number or zero.
long double TextToNumber(std::string_view s, char separator);
long double TextToNumber(std::string_view s);  // with DecimalPointChar

}  // namespace nimbrel

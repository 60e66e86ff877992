#pragma once
// Conversions between numbers and display text, and the error-box text rule.
// Full contract with worked examples: see the comments on each function.

#include <string>
#include <string_view>

namespace nimbrel {

// The one decimal separator, written and accepted by both conversions; read at
// the moment of each call. The front end sets it from the user's locale.
extern char DecimalPointChar;

// General format, 15 significant digits (1 to 22 characters).
std::string NumberToText(double x);

// Reads a number with a 64-bit significand. Throws EConvertError.
long double TextToNumber(std::string_view s);

// Stores a value into a double register: rounds to nearest; throws EOverflow
// when the rounded magnitude exceeds the largest finite double.
double StoreDouble(long double v);

// The error box's text for a message: a final full stop is added when the
// message is not empty and its last character's code is above 46.
std::string ErrorBoxText(std::string_view message);

}  // namespace nimbrel

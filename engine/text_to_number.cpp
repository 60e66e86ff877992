#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/errors.h"
#include "engine/number_text.h"
#include "engine/pow10.h"

namespace nimbrel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Reject(std::string_view s) {
  std::string message;
  message.reserve(s.size() + 40);
  message += '\'';
  message += s;
  message += "' is not a valid floating point value";
  throw EConvertError(std::move(message));
}

// n * 10^p, the power applied as up to three factors (10^(p mod 32),
// 10^(32 ((p div 32) mod 16)), 10^(512 (p div 512))), each rounded to a
// 64-bit significand, every step rounded to a 64-bit significand.
long double Scale(long double n, std::int64_t p) {
  const bool divide = p < 0;
  const std::int64_t q = divide ? -p : p;
  auto apply = [&n, divide](long double factor) { n = divide ? n / factor : n * factor; };
  if (q % 32 != 0) apply(detail::Pow10(static_cast<int>(q % 32)));
  if ((q / 32) % 16 != 0) apply(detail::Pow10(static_cast<int>(32 * ((q / 32) % 16))));
  std::int64_t k = q / 512;
  if (k <= detail::kMaxPow10Step512) {
    if (k != 0) apply(detail::Pow10Step512(static_cast<int>(k)));
  } else {
    // Only a text with well over a hundred fraction digits gets here (p is
    // at most 4999). 10^(512 k) is beyond the extended range, so divide by
    // the largest factor until the value is gone or the power is used up.
    for (; k > 0 && n != 0; k -= detail::kMaxPow10Step512) {
      apply(detail::Pow10Step512(static_cast<int>(std::min<std::int64_t>(k, detail::kMaxPow10Step512))));
    }
  }
  return n;
}

}  // namespace

long double TextToNumber(std::string_view s) { return TextToNumber(s, DecimalPointChar); }

long double TextToNumber(std::string_view s, char sep) {
  std::size_t i = 0;
  const std::size_t end = s.size();
  while (i < end && s[i] == ' ') ++i;

  bool negative = false;
  if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  long double n = 0;
  bool took = false;
  while (i < end && IsDigit(s[i])) {
    n = n * 10 + (s[i++] - '0');
    took = true;
  }
  std::int64_t fraction_digits = 0;
  if (i < end && s[i] == sep) {
    ++i;
    took = true;
    while (i < end && IsDigit(s[i])) {
      n = n * 10 + (s[i++] - '0');
      ++fraction_digits;
    }
  }
  if (!took) Reject(s);

  std::int64_t exponent = 0;
  if (i < end && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
    // Digits are taken while the exponent is below 500, so 1E1600 reads and
    // 1E5000 leaves a digit over.
    while (i < end && IsDigit(s[i]) && exponent < 500) exponent = exponent * 10 + (s[i++] - '0');
    if (exponent_negative) exponent = -exponent;
  }

  while (i < end && s[i] == ' ') ++i;
  if (i != end) Reject(s);

  // Computed with every condition masked; an overflow anywhere leaves an
  // infinity (multiplications only grow, divisions only shrink), so the final
  // value tells. Operands are finite and nonnegative, so nothing is invalid.
  const long double value = Scale(n, exponent - fraction_digits);
  if (std::isinf(value)) Reject(s);
  return negative ? -value : value;
}

}  // namespace nimbrel

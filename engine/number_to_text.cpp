#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/number_text.h"
#include "engine/pow10.h"

namespace nimbrel {
namespace {

constexpr double kLog10Of2 = std::numbers::ln2 / std::numbers::ln10;

constexpr std::uint64_t kE15 = 1'000'000'000'000'000;
constexpr std::uint64_t kE17 = 100'000'000'000'000'000;
constexpr std::uint64_t kE18 = 1'000'000'000'000'000'000;

// |x| * 10^n rounded to an integer, all with a 64-bit significand.
long double ScaledInteger(long double a, int n) {
  const long double scaled = n >= 0 ? a * detail::Pow10(n) : a / detail::Pow10(-n);
  return std::rint(scaled);
}

// The 15 significant digits of a > 0 (trailing ones may be 0) and the decimal
// exponent k such that a ~ 0.ddd... * 10^k.
std::uint64_t FifteenDigits(long double a, int& k) {
  int e2 = 0;
  std::frexp(a, &e2);                                          // a in [2^(e2-1), 2^e2)
  k = static_cast<int>(std::floor((e2 - 1) * kLog10Of2)) + 1;  // may be one short
  std::uint64_t d18 = 0;
  for (;;) {
    const long double r = ScaledInteger(a, 18 - k);
    if (r > static_cast<long double>(kE18)) {
      ++k;
    } else if (r < static_cast<long double>(kE17)) {
      --k;
    } else if (r == static_cast<long double>(kE18)) {  // rounded up to a power of ten
      d18 = kE17;
      ++k;
      break;
    } else {
      d18 = static_cast<std::uint64_t>(r);
      break;
    }
  }
  // To 15 digits by the 16th alone; the 17th and 18th only acted through the
  // rounding above.
  std::uint64_t d15 = d18 / 1000;
  if ((d18 / 100) % 10 >= 5 && ++d15 == kE15) {
    d15 = kE15 / 10;
    ++k;
  }
  return d15;
}

}  // namespace

std::string NumberToText(double x) { return NumberToText(x, DecimalPointChar); }

std::string NumberToText(double x, char separator) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (x == 0) return "0";

  int k = 0;
  std::uint64_t d15 = FifteenDigits(std::fabs(static_cast<long double>(x)), k);
  char digits[15];
  for (int i = 14; i >= 0; --i, d15 /= 10) digits[i] = static_cast<char>('0' + d15 % 10);
  int count = 15;
  while (digits[count - 1] == '0') --count;  // digits[0] is never 0

  char out[24];
  char* p = out;
  if (x < 0) *p++ = '-';
  if (k > 15 || k < -3) {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = separator;
      for (int i = 1; i < count; ++i) *p++ = digits[i];
    }
    *p++ = 'E';
    p = std::to_chars(p, out + sizeof out, k - 1).ptr;  // "-" and no leading zeros
  } else if (k <= 0) {
    *p++ = '0';
    *p++ = separator;
    for (int i = 0; i < -k; ++i) *p++ = '0';
    for (int i = 0; i < count; ++i) *p++ = digits[i];
  } else {
    for (int i = 0; i < k; ++i) *p++ = i < count ? digits[i] : '0';
    if (count > k) {
      *p++ = separator;
      for (int i = k; i < count; ++i) *p++ = digits[i];
    }
  }
  return std::string(out, p);
}

}  // namespace nimbrel

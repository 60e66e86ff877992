// Seeded random checks over doubles of every magnitude: NumberToText against
// an exact decimal expansion, the texts it writes against TextToNumber, and
// what the display shows of them against the value they stand for.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "engine/number_text.h"
#include "tests/engine/exact_decimal.h"
#include "tests/engine/separator_guard.h"

namespace nimbrel {
namespace {

constexpr std::uint64_t kE15 = 1'000'000'000'000'000;

// Positive finite doubles: uniform bit patterns (every binary exponent,
// subnormals included), neighbours of powers of ten, neighbours of the
// midpoints where the 16th digit decides the 15-digit rounding, and short
// decimals like those a user types.
std::vector<double> SampleDoubles(std::uint64_t seed, int per_kind) {
  std::mt19937_64 rng(seed);
  std::vector<double> out;
  auto neighbours = [&out, &rng](double x) {
    const int steps = static_cast<int>(rng() % 4);
    double down = x, up = x;
    for (int i = 0; i < steps; ++i) {
      down = std::nextafter(down, 0.0);
      up = std::nextafter(up, INFINITY);
    }
    for (double y : {x, down, up}) {
      if (std::isfinite(y) && y > 0) out.push_back(y);
    }
  };
  for (int i = 0; i < per_kind; ++i) {
    const double bits = std::bit_cast<double>(rng() & 0x7fff'ffff'ffff'ffffU);
    if (std::isfinite(bits) && bits != 0) out.push_back(bits);
    const double subnormal = std::bit_cast<double>(rng() & 0x000f'ffff'ffff'ffffU);
    if (subnormal != 0) out.push_back(subnormal);

    const int decade = static_cast<int>(rng() % 632) - 323;
    neighbours(std::strtod(("1e" + std::to_string(decade)).c_str(), nullptr));

    // A 15-digit number followed by the digit 5 (or 4999... / 5000...1).
    const std::uint64_t fifteen = kE15 / 10 + rng() % (kE15 - kE15 / 10);
    static const char* const kTails[] = {"5", "49999", "50001"};
    const std::string tail = kTails[rng() % 3];
    const int exponent = static_cast<int>(rng() % 600) - 320;
    neighbours(std::strtod((std::to_string(fifteen) + tail + "e" + std::to_string(exponent)).c_str(), nullptr));

    const double typed = static_cast<double>(rng() % 1'000'000'000) / std::pow(10.0, static_cast<double>(rng() % 12));
    if (typed != 0) out.push_back(typed);
  }
  return out;
}

// Digits and decimal exponent read off a text: "-1.5E-7" gives "15" and -6.
struct ShownDigits {
  std::string digits;
  int k = 0;
};

ShownDigits ReadShown(std::string text, char sep) {
  if (text[0] == '-') text.erase(0, 1);
  int exponent = 0;
  if (const auto e = text.find('E'); e != std::string::npos) {
    exponent = std::stoi(text.substr(e + 1));
    text.resize(e);
  }
  const auto point = text.find(sep);
  int integer_digits = static_cast<int>(point == std::string::npos ? text.size() : point);
  if (point != std::string::npos) text.erase(point, 1);
  const auto first = text.find_first_not_of('0');
  ShownDigits shown;
  shown.digits = text.substr(first);
  shown.k = integer_digits - static_cast<int>(first) + exponent;
  while (shown.digits.back() == '0') shown.digits.pop_back();
  return shown;
}

// Digit strings, worked on as a person rounds by hand: no integer arithmetic
// on them, so nothing here shares the conversion's own way of rounding.

// One unit more in the last place: "129" gives "130", "999" gives "1000".
std::string AddUnit(std::string digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// `count` significant digits of 0.digits * 10^k; a carry into a new first
// digit ("999" up to "1000") moves k.
struct Rounded {
  std::string digits;
  int k;
};
Rounded Keep(std::string digits, int k, std::size_t count, bool up) {
  digits.resize(count, '0');
  if (up) digits = AddUnit(digits);
  if (digits.size() > count) {
    digits.resize(count);
    ++k;
  }
  return {digits, k};
}

// What the display shows for 18 rounded digits: 15 of them, rounded by the
// 16th digit alone, with trailing zeros gone.
ShownDigits ShowEighteen(const Rounded& eighteen) {
  const Rounded fifteen = Keep(eighteen.digits, eighteen.k, 15, eighteen.digits[15] >= '5');
  ShownDigits shown{fifteen.digits, fifteen.k};
  while (shown.digits.back() == '0') shown.digits.pop_back();
  return shown;
}

// The 18-digit roundings a 64-bit-significand computation may reach: the
// exact nearest (ties to even), and, when the exact value lies near a
// midpoint (within the few units of 2^-64 relative error that the
// computation makes), the other neighbour too.
std::vector<ShownDigits> ExpectedShown(double x) {
  const testing::ExactDecimal exact = testing::ExpandExactly(x);
  const std::string rest = exact.digits.size() > 18 ? exact.digits.substr(18) : "";
  const char first = rest.empty() ? '0' : rest[0];
  const bool above_half = first > '5' || (first == '5' && rest.size() > 1);
  const bool is_half = first == '5' && rest.size() == 1;
  const bool last_odd = exact.digits.size() >= 18 && (exact.digits[17] - '0') % 2 == 1;
  const bool nearest_up = above_half || (is_half && last_odd);
  std::vector<ShownDigits> out{ShowEighteen(Keep(exact.digits, exact.k, 18, nearest_up))};
  if (first >= '2' && first <= '7') out.push_back(ShowEighteen(Keep(exact.digits, exact.k, 18, !nearest_up)));
  return out;
}

class ConversionProperties : public ::testing::TestWithParam<char> {
 protected:
  ConversionProperties() : sep_(GetParam()) {}
  testing::SeparatorGuard sep_;
};

TEST_P(ConversionProperties, DigitsMatchExactExpansion) {
  int checked = 0;
  for (double x : SampleDoubles(20261215, 4000)) {
    const std::string text = NumberToText(x);
    const ShownDigits shown = ReadShown(text, GetParam());
    const bool exponent_form = text.find('E') != std::string::npos;
    EXPECT_EQ(exponent_form, shown.k > 15 || shown.k < -3) << text;
    bool matched = false;
    for (const ShownDigits& expected : ExpectedShown(x)) {
      matched = matched || (expected.digits == shown.digits && expected.k == shown.k);
    }
    EXPECT_TRUE(matched) << std::hexfloat << x << " shown as " << text << ", exact digits "
                         << testing::ExpandExactly(x).digits << " k=" << testing::ExpandExactly(x).k;
    ++checked;
  }
  EXPECT_GT(checked, 15000);
}

TEST_P(ConversionProperties, EveryWrittenTextAndItsBeginningsReadBack) {
  for (double x : SampleDoubles(7, 3000)) {
    const std::string text = NumberToText(x);
    ASSERT_GE(text.size(), 1U);
    ASSERT_LE(text.size(), 22U);
    EXPECT_EQ(NumberToText(-x), "-" + text);

    // Within half a unit of the 15th digit.
    const long double back = TextToNumber(text);
    EXPECT_LE(std::fabs(back - x), 5.01e-15L * x) << text;

    for (std::size_t len = 1; len <= text.size(); ++len) {
      const std::string beginning = text.substr(0, len);
      if (beginning.find_first_of("0123456789") == std::string::npos) continue;
      EXPECT_NO_THROW(TextToNumber(beginning)) << beginning;
      EXPECT_NO_THROW(TextToNumber("-" + beginning)) << beginning;
    }
  }
}

// The place value of a text's last digit: "15241556." gives 1, "0.3333333"
// 1E-7, "1.2346E14" 1E10.
long double LastPlace(const std::string& text, char sep) {
  const auto e = text.find('E');
  const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  const std::string mantissa = text.substr(0, e);
  const auto point = mantissa.find(sep);
  const int fraction = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return std::pow(10.0L, exponent - fraction);
}

TEST_P(ConversionProperties, DisplayKeepsSignMagnitudeAndValue) {
  const char sep = GetParam();
  int fitted = 0;
  for (double magnitude : SampleDoubles(20270103, 3000)) {
    for (double x : {magnitude, -magnitude}) {
      const std::string text = NumberToText(x);
      const std::string shown = ResultDisplayText(x, sep);
      SCOPED_TRACE(text + " shown as " + shown);
      ASSERT_GE(shown.size(), 1U);
      ASSERT_LE(shown.size(), 9U);
      EXPECT_EQ(shown[0] == '-', x < 0);

      // The same decimal exponent, or the next one up after a carry (in the
      // 15-digit text or in the display's own rounding).
      const int k = testing::ExpandExactly(x).k;
      const int shown_k = ReadShown(shown, sep).k;
      EXPECT_TRUE(shown_k == k || shown_k == k + 1) << "k " << k << ", shown " << shown_k;

      // Within half a unit of the last shown digit where the display rounded
      // to the exponent form, within one where it cut fraction digits, plus
      // the text's own half unit in the 15th digit.
      long double bound = 5.01e-15L * magnitude;
      if (shown != text) {
        const bool rounded = shown.find('E') != std::string::npos;
        bound += (rounded ? 0.5L : 1.0L) * LastPlace(shown, sep);
        ++fitted;
      }
      long double back = 0;
      ASSERT_NO_THROW(back = TextToNumber(shown));
      EXPECT_LE(std::fabs(back - x), bound);
    }
  }
  EXPECT_GT(fitted, 5000);
}

INSTANTIATE_TEST_SUITE_P(Separators, ConversionProperties, ::testing::Values('.', ','),
                         [](const auto& info) { return info.param == '.' ? "dot" : "comma"; });

}  // namespace
}  // namespace nimbrel

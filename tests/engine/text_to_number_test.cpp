#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/number_text.h"
#include "tests/engine/separator_guard.h"

namespace nimbrel {
namespace {

struct AcceptRow {
  const char* name;
  std::string text;
  char sep;
  // The value as a literal for strtold, which rounds correctly; the rows keep
  // to values that the conversion also gets in one correctly rounded step.
  const char* value;
};

class TextToNumberAccepts : public ::testing::TestWithParam<AcceptRow> {};

TEST_P(TextToNumberAccepts, ReadsValue) {
  const AcceptRow& row = GetParam();
  testing::SeparatorGuard sep(row.sep);
  const long double expected = std::strtold(row.value, nullptr);
  const long double got = TextToNumber(row.text);
  EXPECT_EQ(got, expected) << row.text;
  EXPECT_EQ(std::signbit(got), std::signbit(expected)) << row.text;
}

const AcceptRow kAcceptRows[] = {
    {"zero", "0", '.', "0"},
    {"nine_digits", "123456789", '.', "123456789"},
    {"negative_exponent", "-1.5E-7", '.', "-1.5e-7"},
    {"exponent_without_digits", "1.234567E", '.', "1.234567"},
    {"exponent_sign_without_digits", "1.23456E-", '.', "1.23456"},
    {"trailing_separator", "12345678.", '.', "12345678"},
    {"leading_separator", ".5", '.', "0.5"},
    {"separator_alone", ".", '.', "0"},
    {"minus_separator", "-.", '.', "-0"},
    {"spaces_around", "  7   ", '.', "7"},
    {"plus_sign", "+5", '.', "5"},
    {"lower_case_exponent", "1e3", '.', "1000"},
    {"exponent_leading_zeros", "1E007", '.', "10000000"},
    {"exponent_plus", "1E+2", '.', "100"},
    {"underflow_to_zero", "1E-4999", '.', "0"},
    {"negative_underflow", "-1E-4999", '.', "-0"},
    {"leading_zeros", "000012", '.', "12"},
    {"cut_display", "1.2345678", '.', "1.2345678"},
    {"cut_after_separator", "15241556.", '.', "15241556"},
    {"twenty_digits", "12345678901234567890", '.', "12345678901234567890"},
    {"comma_fraction", "0,5", ',', "0.5"},
    {"comma_alone", "-,", ',', "-0"},
    {"comma_exponent", "1,234567E", ',', "1.234567"},
    {"comma_no_separator", "15", ',', "15"},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextToNumberAccepts, ::testing::ValuesIn(kAcceptRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectRow {
  const char* name;
  std::string text;
  char sep;
};

class TextToNumberRejects : public ::testing::TestWithParam<RejectRow> {};

TEST_P(TextToNumberRejects, ThrowsWithWholeText) {
  const RejectRow& row = GetParam();
  testing::SeparatorGuard sep(row.sep);
  try {
    TextToNumber(row.text);
    ADD_FAILURE() << "accepted '" << row.text << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'" + row.text + "' is not a valid floating point value");
  }
}

const RejectRow kRejectRows[] = {
    {"empty", "", '.'},
    {"spaces_only", "   ", '.'},
    {"minus_alone", "-", '.'},
    {"plus_alone", "+", '.'},
    {"exponent_alone", "E5", '.'},
    {"sign_and_exponent", "-e5", '.'},
    {"comma_under_dot", "1,5", '.'},
    {"two_separators", "1.2.3", '.'},
    {"inner_space", "1 2", '.'},
    {"space_after_sign", "- 5", '.'},
    {"leading_tab", "\t5", '.'},
    {"trailing_newline", "5\n", '.'},
    {"two_signs", "+-5", '.'},
    {"exponent_digit_left_over", "1E5000", '.'},
    {"exponent_digits_left_over", "1E1600000", '.'},
    {"beyond_extended_range", "1E4999", '.'},
    {"beyond_extended_range_by_digits", "99999E4930", '.'},
    {"infinity", "INF", '.'},
    {"not_a_number", "NAN", '.'},
    {"hexadecimal", "0x10", '.'},
    {"embedded_nul", std::string("5\0", 2), '.'},
    {"too_many_digits", std::string(5000, '9'), '.'},
    {"dot_under_comma", "0.5", ','},
    {"comma_two_separators", "1,2,3", ','},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextToNumberRejects, ::testing::ValuesIn(kRejectRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The power of ten is applied as 10^(p mod 32), then 10^(32 ((p div 32) mod
// 16)), then 10^(512 (p div 512)), each factor rounded once and each step
// rounded once; so a text and the product of its factors read the same.
struct FactorRow {
  const char* text;
  std::vector<const char*> factors;  // applied in order; divisors for p < 0
  bool divide;
};

class TextToNumberScaling : public ::testing::TestWithParam<FactorRow> {};

TEST_P(TextToNumberScaling, AppliesFactorsInOrder) {
  const FactorRow& row = GetParam();
  testing::SeparatorGuard sep('.');
  long double expected = 7;
  for (const char* f : row.factors) {
    const long double factor = std::strtold(f, nullptr);
    expected = row.divide ? expected / factor : expected * factor;
  }
  EXPECT_EQ(TextToNumber(row.text), expected) << row.text;
}

const FactorRow kFactorRows[] = {
    {"7E31", {"1e31"}, false},
    {"7E32", {"1e32"}, false},
    {"7E33", {"1e1", "1e32"}, false},
    {"7E511", {"1e31", "1e480"}, false},
    {"7E500", {"1e20", "1e480"}, false},  // the exponent's last digit brings it to 500
    {"7E512", {"1e512"}, false},
    {"7E1600", {"1e64", "1e1536"}, false},
    {"7E4931", {"1e3", "1e320", "1e4608"}, false},
    {"7E-33", {"1e1", "1e32"}, true},
    {"0.7E-4930", {"1e3", "1e320", "1e4608"}, true},  // p = -4931
    {"7E-4940", {"1e12", "1e320", "1e4608"}, true},   // a subnormal extended value
};

INSTANTIATE_TEST_SUITE_P(Rows, TextToNumberScaling, ::testing::ValuesIn(kFactorRows));

// The digits form one integer accumulated as N * 10 + digit with a 64-bit
// significand, rounding at each step once N passes 2^64: 18446744073709551617
// (2^64 + 1) rounds to 2^64, and the trailing 5 then makes 10 * 2^64 exactly,
// one unit below the correctly rounded 0xa.000000000000001p+64.
TEST(TextToNumber, AccumulatesDigitsWithSixtyFourBitSignificand) {
  testing::SeparatorGuard sep('.');
  EXPECT_EQ(TextToNumber("184467440737095516175"), 0xap+64L);
  EXPECT_EQ(TextToNumber("18446744073709551617.5E1"), 0xap+64L);
}

// The separator is read at each call: a display written under "." is
// rejected once the user switches to ",".
TEST(TextToNumber, ReadsSeparatorAtEachCall) {
  testing::SeparatorGuard dot('.');
  const std::string shown = NumberToText(0.5);
  EXPECT_EQ(TextToNumber(shown), 0.5L);
  DecimalPointChar = ',';
  EXPECT_THROW(TextToNumber(shown), EConvertError);
  EXPECT_EQ(NumberToText(0.5), "0,5");
  EXPECT_EQ(TextToNumber("12"), 12.0L);
}

}  // namespace
}  // namespace nimbrel

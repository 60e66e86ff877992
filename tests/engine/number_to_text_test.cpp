/*
 * Compares NumberToText with literal expected texts, one table row per test. The guard puts the
 * row's separator into DecimalPointChar before the call, because the function reads that global
 * and takes no separator argument. The rows cover plain and exponent forms, rounding to 15 digits,
 * the limits of double and the non-finite values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/number_text.h"
#include "tests/engine/separator_guard.h"

namespace nimbrel {
namespace {

struct TextRow {
  const char* name;
  double x;
  char sep;
  const char* text;
};

class NumberToTextTable : public ::testing::TestWithParam<TextRow> {};

TEST_P(NumberToTextTable, WritesText) {
  const TextRow& row = GetParam();
  testing::SeparatorGuard sep(row.sep);
  EXPECT_EQ(NumberToText(row.x), row.text);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The double nearest to 1.234567890123905 lies just below it; its 18 digits
// are 123456789012390500, so the 16th digit (5) rounds up.
const double kJustBelowTie = 1.234567890123905;

// The form follows the rounded digits, not the raw value: 999999999999999.5 has the 18 digits
// 999999999999999500, whose 16th digit, 5, carries into a 16th integer digit, so it shows as 1E15.
// The double just under 0.0001 rounds up to 0.0001 and so stays plain, whereas 0.00001 needs an
// exponent. Zero drops its minus sign, but infinity keeps it. Under a comma only the separator
// changes; integers and exponents look the same.
const TextRow kTextRows[] = {
    {"zero", 0.0, '.', "0"},
    {"minus_zero", -0.0, '.', "0"},
    {"five", 5, '.', "5"},
    {"minus_three", -3, '.', "-3"},
    {"half", 0.5, '.', "0.5"},
    {"tenth", 0.1, '.', "0.1"},
    {"tenth_plus_fifth", 0.1 + 0.2, '.', "0.3"},
    {"two_thirds", 2.0 / 3, '.', "0.666666666666667"},
    {"one_third", 1.0 / 3, '.', "0.333333333333333"},
    {"one_seventh", 1.0 / 7, '.', "0.142857142857143"},
    {"fraction", 123456789.0 / 1000, '.', "123456.789"},
    {"ten_digits", 1e9, '.', "1000000000"},
    {"e14", 1e14, '.', "100000000000000"},
    {"fifteen_digits", 123456789.0 * 1000000, '.', "123456789000000"},
    {"fifteen_nines", 999999999999999.0, '.', "999999999999999"},
    {"fifteen_nines_and_a_half", 999999999999999.5, '.', "1E15"},
    {"e15", 1e15, '.', "1E15"},
    {"e16", 1e16, '.', "1E16"},
    {"exponent_with_fraction", 123456789.0 * 10000000, '.', "1.23456789E15"},
    {"trailing_zeros_dropped", 12345670.0 * 100000000, '.', "1.234567E15"},
    {"product_fraction", 12345670 * 1.234567, '.', "15241556.77489"},
    {"square_of_eight_nines", 99999999.0 * 99999999.0, '.', "9.9999998E15"},
    {"large_product", 123456789.0 * 987654321.0, '.', "1.21932631112635E17"},
    {"two_to_53", 9007199254740992.0, '.', "9.00719925474099E15"},
    {"smallest_plain", 0.0001, '.', "0.0001"},
    {"small_plain", 0.00012345, '.', "0.00012345"},
    {"rounds_up_into_plain", std::nextafter(0.0001, 0.0), '.', "0.0001"},
    {"rounds_up_a_decade", std::nextafter(0.001, 0.0), '.', "0.001"},
    {"e_minus_5", 0.00001, '.', "1E-5"},
    {"minus_e_minus_5", -0.00001, '.', "-1E-5"},
    {"e_minus_7", 1.5e-7, '.', "1.5E-7"},
    {"one_over_nines", 1.0 / 999999999, '.', "1.000000001E-9"},
    {"e100", 1e100, '.', "1E100"},
    {"e_minus_100", 1e-100, '.', "1E-100"},
    {"e304", 1e304, '.', "1E304"},
    {"largest_double", std::numeric_limits<double>::max(), '.', "1.79769313486232E308"},
    {"smallest_subnormal", std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
    {"sixteenth_digit_five", kJustBelowTie, '.', "1.23456789012391"},
    {"infinity", kInf, '.', "INF"},
    {"minus_infinity", -kInf, '.', "-INF"},
    {"not_a_number", std::nan(""), '.', "NAN"},
    {"comma_half", 0.5, ',', "0,5"},
    {"comma_two_thirds", -2.0 / 3, ',', "-0,666666666666667"},
    {"comma_exponent", 123456789.0 * 10000000, ',', "1,23456789E15"},
    {"comma_small", 0.00012345, ',', "0,00012345"},
    {"comma_integer", 1e9, ',', "1000000000"},
    {"comma_negative_exponent", 1.5e-7, ',', "1,5E-7"},
};

// The row names become part of the test names, which must be unique and made of letters, digits
// and underscores, hence e_minus_5 and not 1E-5.
INSTANTIATE_TEST_SUITE_P(Rows, NumberToTextTable, ::testing::ValuesIn(kTextRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nimbrel

// What the display shows of a result's text: as it is when it fits, cut
// after fraction digits when only they are lost, else the exponent form
// rounded to fit nine characters.

#include <gtest/gtest.h>

#include <string>

#include "engine/calculator.h"

namespace nimbrel {
namespace {

struct FitRow {
  const char* name;
  const char* text;  // written with "."; the comma rows swap it
  const char* shown;
};

class FitToDisplayTable : public ::testing::TestWithParam<FitRow> {};

std::string WithSeparator(std::string s, char sep) {
  for (char& c : s) {
    if (c == '.') c = sep;
  }
  return s;
}

TEST_P(FitToDisplayTable, ShowsText) {
  const FitRow& row = GetParam();
  EXPECT_EQ(FitToDisplay(row.text, '.'), row.shown);
  EXPECT_EQ(FitToDisplay(WithSeparator(row.text, ','), ','), WithSeparator(row.shown, ',')) << "comma";
}

const FitRow kFitRows[] = {
    // Nine characters or fewer stand as they are.
    {"fits", "123456789", "123456789"},
    {"fits_negative", "-12345678", "-12345678"},
    {"fits_exponent", "1.2345E-5", "1.2345E-5"},
    {"short_exponent", "1E304", "1E304"},
    // Only fraction digits lost.
    {"fraction_cut", "15241556.77489", "15241556."},
    {"third", "0.333333333333333", "0.3333333"},
    {"nine_integer_digits", "493827160.5", "493827160"},
    {"small_plain", "0.000123456789012", "0.0001234"},
    {"negative_fraction_cut", "-12345678.5", "-12345678"},
    // Too many integer digits, or a long exponent form: rounded to fit.
    {"ten_digits", "1000000000", "1E9"},
    {"negative_carries", "-999999999", "-1E9"},
    {"negative_nine_digits", "-123456789", "-1.2346E8"},
    {"negative_nine_with_fraction", "-493827160.5", "-4.9383E8"},
    {"fifteen_digits", "123456789000000", "1.2346E14"},
    {"exponent_shortened", "1.23456789E15", "1.2346E15"},
    {"square_carries", "9.9999998E15", "1E16"},
    {"negative_exponent", "1.23456E-50", "1.235E-50"},
    {"three_digit_exponent", "1.235E-105", "1.24E-105"},
    {"smallest_double", "-4.94065645841247E-324", "-4.9E-324"},
    {"largest_double", "1.79769313486232E308", "1.798E308"},
    {"exponent_trailing_digits", "1.234567E15", "1.2346E15"},
    {"negative_three_digit_exponent", "-9.87654321E-100", "-9.9E-100"},
    {"rounds_down", "1.23454999999999E20", "1.2345E20"},
    {"trailing_zeros_go", "1.20000000000001E15", "1.2E15"},
    {"carry_lengthens_exponent", "9.99999999E99", "1E100"},
    {"carry_shortens_exponent", "9.99994E-10", "1E-9"},
    {"fourteen_nines_plain", "99999999999999.9", "1E14"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FitToDisplayTable, ::testing::ValuesIn(kFitRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nimbrel

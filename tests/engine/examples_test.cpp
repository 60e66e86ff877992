// The worked examples in the engine's headers (number_text.h, calculator.h,
// float_store.h, errors.h), run as written.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "engine/float_store.h"
#include "engine/number_text.h"
#include "tests/engine/separator_guard.h"

namespace nimbrel {
namespace {

// The guard pins the separator, which NumberToText takes from a global. 999999999999999 keeps its
// fifteen plain digits, one more turns to the exponent form, and minus zero loses its sign.
TEST(HeaderExamples, NumberToText) {
  testing::SeparatorGuard sep('.');
  EXPECT_EQ(NumberToText(0.1 + 0.2), "0.3");
  EXPECT_EQ(NumberToText(2.0 / 3), "0.666666666666667");
  EXPECT_EQ(NumberToText(999999999999999.0), "999999999999999");
  EXPECT_EQ(NumberToText(1e15), "1E15");
  EXPECT_EQ(NumberToText(0.00001), "1E-5");
  EXPECT_EQ(NumberToText(-0.0), "0");
}

TEST(HeaderExamples, TextToNumber) {
  testing::SeparatorGuard sep('.');
  EXPECT_EQ(TextToNumber("  7  "), 7.0L);
  // An E without digits counts as exponent zero. The expected value divides two whole numbers that
  // a long double holds exactly, so it is rounded once.
  EXPECT_EQ(TextToNumber("1.234567E"), 1234567.0L / 1000000);
  // Zero and minus zero compare equal, so the sign bit is asked for too.
  const long double minus_zero = TextToNumber("-.");
  EXPECT_TRUE(minus_zero == 0 && std::signbit(minus_zero));
  // 1E1600 is accepted as a long double and overflows at the store to a double; 1E5000 is refused
  // while it is read.
  const long double big = TextToNumber("1E1600");
  EXPECT_GT(big, 1e1599L);
  EXPECT_THROW(StoreDouble(big), EOverflow);
  EXPECT_THROW(TextToNumber("1E5000"), EConvertError);
}

// The separator is an argument here, so no guard is needed.
TEST(HeaderExamples, FitToDisplay) {
  EXPECT_EQ(FitToDisplay("15241556.77489", '.'), "15241556.");
  EXPECT_EQ(FitToDisplay("1000000000", '.'), "1E9");
  EXPECT_EQ(FitToDisplay("-999999999", '.'), "-1E9");
  EXPECT_EQ(FitToDisplay("123456789000000", ','), "1,2346E14");
  EXPECT_EQ(FitToDisplay("1.23456E-50", '.'), "1.235E-50");
  EXPECT_EQ(FitToDisplay("-4.94065645841247E-324", '.'), "-4.9E-324");
}

TEST(HeaderExamples, StoreDouble) {
  EXPECT_EQ(StoreDouble(0.1L), 0.1);
  EXPECT_THROW(StoreDouble(1E400L), EOverflow);
  EXPECT_EQ(StoreDouble(1E-400L), 0.0);
}

TEST(HeaderExamples, ErrorBoxText) {
  EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(ErrorBoxText("'1-' is not ... value."), "'1-' is not ... value.");
}

}  // namespace
}  // namespace nimbrel

/*
 * Checks two parts of the engine's error handling: the text an error box shows for a message, and
 * the narrowing of an extended value to a double, which either rounds or throws EOverflow. Both
 * run as tables with one named test per row. Some box rows take their message from the error
 * objects, so the wording of those classes is checked too.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "engine/errors.h"
#include "engine/float_store.h"
#include "engine/number_text.h"

namespace nimbrel {
namespace {

struct BoxRow {
  const char* name;
  std::string message;
  std::string box;
};

class ErrorBoxTextTable : public ::testing::TestWithParam<BoxRow> {};

TEST_P(ErrorBoxTextTable, AddsFullStopAfterCodesAbove46) {
  EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().box);
}

// The last character decides: space (32), comma (44), hyphen (45) and full stop (46) leave the
// message alone, slash (47) gets a stop. Byte 0xe9 must count as 233; as a signed char it would be
// -23 and get none.
const BoxRow kBoxRows[] = {
    {"convert_empty", "'' is not a valid floating point value", "'' is not a valid floating point value."},
    {"convert_long_exponent", "'1E1600000' is not a valid floating point value",
     "'1E1600000' is not a valid floating point value."},
    {"overflow", EOverflow().Message(), "Floating point overflow."},
    {"zero_divide", EZeroDivide().Message(), "Floating point division by zero."},
    {"invalid", EInvalidOp().Message(), "Invalid floating point operation."},
    {"empty", "", ""},
    {"ends_in_full_stop", "Done.", "Done."},
    {"ends_in_space", "x ", "x "},
    {"ends_in_comma", "x,", "x,"},
    {"ends_in_hyphen", "x-", "x-"},
    {"ends_in_slash", "x/", "x/."},  // code 47
    {"ends_in_high_byte", "caf\xe9", "caf\xe9."},
};

INSTANTIATE_TEST_SUITE_P(Rows, ErrorBoxTextTable, ::testing::ValuesIn(kBoxRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The window catches the floating-point errors by their common bases.
TEST(Errors, MathErrorsShareTheirBases) {
  // Each error is caught through a base class, so a handler written for that base depends on this
  // inheritance.
  EXPECT_THROW(throw EOverflow(), EMathError);
  EXPECT_THROW(throw EZeroDivide(), EExternal);
  EXPECT_THROW(throw EInvalidOp(), Exception);
  EXPECT_THROW(throw EConvertError("x"), Exception);
}

struct StoreRow {
  const char* name;
  long double value;
  double stored;  // NAN: the store must throw EOverflow
};

class StoreDoubleTable : public ::testing::TestWithParam<StoreRow> {};

TEST_P(StoreDoubleTable, RoundsToNearestOrOverflows) {
  const StoreRow& row = GetParam();
  // NAN equals nothing, itself included, so the marker has to be found with isnan.
  if (std::isnan(row.stored)) {
    EXPECT_THROW(StoreDouble(row.value), EOverflow);
  } else {
    const double got = StoreDouble(row.value);
    EXPECT_EQ(got, row.stored);
    // -0.0 == 0.0 holds, so the sign of an underflowed zero needs its own check.
    EXPECT_EQ(std::signbit(got), std::signbit(row.stored));
  }
}

// DBL_MAX is (2^53 - 1) * 2^971; half its unit is 2^970.
const long double kMax = DBL_MAX;
const long double kHalfUnit = std::ldexp(1.0L, 970);
// Spacing of 64-bit significands in [2^1023, 2^1024): the midpoint less this unit is the last
// extended value that still rounds down to DBL_MAX.
const long double kExtendedUnit = std::ldexp(1.0L, 1023 - 63);

// 1 + 2^-53 lies halfway between 1 and 1 + 2^-52 and goes to the even 1. The significand of
// DBL_MAX is odd, so its midpoint goes up, out of range.
const StoreRow kStoreRows[] = {
    {"largest", kMax, DBL_MAX},
    {"just_below_midpoint", kMax + kHalfUnit - kExtendedUnit, DBL_MAX},
    {"midpoint_rounds_to_overflow", kMax + kHalfUnit, NAN},
    {"negative_beyond", -(kMax + kHalfUnit), NAN},
    {"far_beyond", std::ldexp(1.0L, 5000), NAN},
    {"tenth_to_nearest", 0.1L, 0.1},
    {"tie_to_even", 1.0L + std::ldexp(1.0L, -53), 1.0},
    {"tiny_to_subnormal", std::ldexp(3.0L, -1076), std::ldexp(1.0, -1074)},  // 0.75 units rounds up
    {"too_tiny_to_zero", std::ldexp(1.0L, -1200), 0.0},
    {"negative_tiny_keeps_sign", -std::ldexp(1.0L, -1200), -0.0},
};

INSTANTIATE_TEST_SUITE_P(Rows, StoreDoubleTable, ::testing::ValuesIn(kStoreRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nimbrel

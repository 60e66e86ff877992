// The equals key's division over seeded random signed operands, against an
// exact rational reference worked out in integers: the quotient rounded to a
// 64-bit significand, then to a double, ties to even both times, as the
// calculator's extended arithmetic and its register store do.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/calculator.h"
#include "engine/errors.h"

namespace nimbrel {
namespace {

using U128 = unsigned __int128;

int BitWidth(U128 v) {
  int width = 0;
  while (v != 0) {
    v >>= 1;
    ++width;
  }
  return width;
}

// Rounds the value q * 2^exp (plus a nonzero remainder below q's last bit
// when `sticky`) to `bits` significant bits, ties to even.
void RoundTo(int bits, U128& q, int& exp, bool sticky) {
  const int drop = BitWidth(q) - bits;
  if (drop <= 0) return;
  const U128 rest = q & ((U128{1} << drop) - 1);
  const U128 half = U128{1} << (drop - 1);
  q >>= drop;
  exp += drop;
  if (rest > half || (rest == half && (sticky || (q & 1) != 0))) ++q;
}

// a / b for nonzero finite a and b whose quotient is a normal double.
double ReferenceQuotient(double a, double b) {
  int ea = 0, eb = 0;
  const auto ma = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(a), &ea), 53));
  const auto mb = static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(b), &eb), 53));
  // ma / mb lies in (1/2, 2): shifted by 74 bits the integer quotient has 74
  // or 75 bits, far more than the 64 + guard bits the rounding needs.
  const U128 numerator = U128{ma} << 74;
  U128 q = numerator / mb;
  const bool sticky = numerator % mb != 0;
  int exp = ea - eb - 74;
  RoundTo(64, q, exp, sticky);
  RoundTo(53, q, exp, false);  // the 64-bit value is exact now
  const double magnitude = std::ldexp(static_cast<double>(q), exp);
  return std::signbit(a) != std::signbit(b) ? -magnitude : magnitude;
}

// A double with a random sign, significand and binary exponent in
// [-max_exp, max_exp]: quotients of two of them stay normal and finite.
double RandomOperand(std::mt19937_64& rng, int max_exp) {
  const std::uint64_t significand = rng() & 0x000f'ffff'ffff'ffffU;
  const auto exp = static_cast<std::uint64_t>(1023 + static_cast<int>(rng() % (2 * max_exp + 1)) - max_exp);
  const std::uint64_t sign = (rng() & 1) << 63;
  return std::bit_cast<double>(sign | exp << 52 | significand);
}

TEST(Quotient, MatchesExactReferenceForRandomSignedOperands) {
  std::mt19937_64 rng(20261215);
  for (int i = 0; i < 200'000; ++i) {
    const double a = RandomOperand(rng, 400);
    const double b = RandomOperand(rng, 400);
    ASSERT_EQ(ApplyOperator(kOpDivide, a, b, 7), ReferenceQuotient(a, b)) << std::hexfloat << a << " / " << b;
  }
}

// Short decimals, as a user types them, divided with every sign.
TEST(Quotient, MatchesExactReferenceForTypedNumbers) {
  std::mt19937_64 rng(16);
  for (int i = 0; i < 100'000; ++i) {
    const double a = static_cast<double>(rng() % 1'000'000'000 + 1) / std::pow(10.0, static_cast<double>(rng() % 8));
    const double b = static_cast<double>(rng() % 1'000'000 + 1) / std::pow(10.0, static_cast<double>(rng() % 8));
    for (const double sa : {1.0, -1.0}) {
      for (const double sb : {1.0, -1.0}) {
        ASSERT_EQ(ApplyOperator(kOpDivide, sa * a, sb * b, 7), ReferenceQuotient(sa * a, sb * b))
            << sa * a << " / " << sb * b;
      }
    }
  }
}

TEST(Quotient, ZeroDivisorsAndOutOfRangeResults) {
  EXPECT_THROW(ApplyOperator(kOpDivide, 9, 0.0, 7), EZeroDivide);
  EXPECT_THROW(ApplyOperator(kOpDivide, -9, -0.0, 7), EZeroDivide);
  EXPECT_THROW(ApplyOperator(kOpDivide, 0.0, 0.0, 7), EInvalidOp);
  EXPECT_THROW(ApplyOperator(kOpDivide, -0.0, 0.0, 7), EInvalidOp);
  EXPECT_THROW(ApplyOperator(kOpDivide, 1e300, 1e-300, 7), EOverflow);
  EXPECT_THROW(ApplyOperator(kOpDivide, -1e300, 1e-300, 7), EOverflow);
  EXPECT_EQ(ApplyOperator(kOpDivide, 1e-300, 1e300, 7), 0.0);  // underflow is no error
  EXPECT_EQ(ApplyOperator(kOpDivide, 0.0, -5, 7), 0.0);
  const double tiny = ApplyOperator(kOpDivide, -1e-300, 1e10, 7);  // stored as a subnormal
  EXPECT_TRUE(tiny < 0 && tiny > -std::numeric_limits<double>::min()) << tiny;
}

}  // namespace
}  // namespace nimbrel

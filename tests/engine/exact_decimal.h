#pragma once
// The exact decimal expansion of a double, by integer arithmetic alone: the
// independent reference that the 18-then-15-digit rounding is checked against.

#include <string>

namespace nimbrel::testing {

struct ExactDecimal {
  std::string digits;  // every significant digit, no leading or trailing zeros
  int k = 0;           // |x| = 0.digits * 10^k
};

// x finite and nonzero.
ExactDecimal ExpandExactly(double x);

}  // namespace nimbrel::testing

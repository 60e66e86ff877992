#pragma once
// Powers of ten rounded once, to nearest, to a 64-bit significand. Computed
// from exact integers the first time they are needed, because powl's rounding
// is unspecified and a wrong last bit shows up as a wrong displayed digit.

#include "engine/extended.h"

namespace nimbrel::detail {

// 10^n for 0 <= n <= kMaxSmallPow10.
inline constexpr int kMaxSmallPow10 = 480;
long double Pow10(int n);

// 10^(512 k) for 0 <= k <= kMaxPow10Step512; larger ones exceed the extended range.
inline constexpr int kMaxPow10Step512 = 9;
long double Pow10Step512(int k);

}  // namespace nimbrel::detail

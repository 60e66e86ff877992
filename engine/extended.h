#pragma once
// The calculator computes with a 64-bit significand, as the pocket machines it
// imitates did: `long double` on x86-64 is exactly that (the 80-bit extended
// format). On a platform where it is anything else the displayed digits would
// silently differ, so the build stops instead.

#include <limits>

static_assert(std::numeric_limits<long double>::is_iec559 && std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Nimbrel needs long double to be the 80-bit extended format "
              "(64-bit significand), as on x86-64 Linux");

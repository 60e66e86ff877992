/*
 * Turns a finite nonzero double into decimal digits without any rounding. ExpandExactly splits it
 * into a 53-bit integer and a power of two, keeps the integer in base 10^9 limbs, has the helpers
 * multiply in powers of 2 or 5, then joins the limbs from the top.
 */
#include "tests/engine/exact_decimal.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace nimbrel::testing {
namespace {

constexpr std::uint32_t kBase = 1'000'000'000;  // nine decimal digits a limb

// Little-endian limbs in base 10^9.
void Multiply(std::vector<std::uint32_t>& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : n) {
    const std::uint64_t t = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(t % kBase);
    carry = t / kBase;
  }
  while (carry != 0) {
    n.push_back(static_cast<std::uint32_t>(carry % kBase));
    carry /= kBase;
  }
}

void MultiplyByPower(std::vector<std::uint32_t>& n, std::uint32_t base, int chunk, int count) {
  std::uint32_t big = 1;
  // base^chunk has to fit 32 bits, as 2^29 and 5^12 do.
  for (int i = 0; i < chunk; ++i) big *= base;
  for (; count >= chunk; count -= chunk) Multiply(n, big);
  for (; count > 0; --count) Multiply(n, base);
}

}  // namespace

ExactDecimal ExpandExactly(double x) {
  int e2 = 0;
  const double f = std::frexp(std::fabs(x), &e2);
  // |x| = m * 2^e exactly, m a 53-bit integer.
  const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
  const int e = e2 - 53;
  std::vector<std::uint32_t> n{static_cast<std::uint32_t>(m % kBase)};
  for (std::uint64_t rest = m / kBase; rest != 0; rest /= kBase) n.push_back(static_cast<std::uint32_t>(rest % kBase));
  // For e < 0, m * 2^e = m * 5^-e / 10^-e.
  if (e >= 0) {
    MultiplyByPower(n, 2, 29, e);
  } else {
    MultiplyByPower(n, 5, 12, -e);
  }
  std::string digits = std::to_string(n.back());
  // Limbs below the top one need their leading zeros: limbs {5, 1} mean 1000000005, not 15.
  for (auto it = n.rbegin() + 1; it != n.rend(); ++it) {
    const std::string limb = std::to_string(*it);
    digits += std::string(9 - limb.size(), '0') + limb;
  }
  ExactDecimal result;
  // Counted before the trailing zeros go, since k depends on the full length. 0.5 gives 2^52 *
  // 5^53 = 5 * 10^52, which has 53 digits, and e = -53, so k = 0.
  result.k = static_cast<int>(digits.size()) - (e < 0 ? -e : 0);
  while (digits.back() == '0') digits.pop_back();
  result.digits = digits;
  return result;
}

}  // namespace nimbrel::testing

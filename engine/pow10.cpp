/*
 * Builds two tables of powers of ten on first use and answers lookups from them. Each power is
 * kept as an exact integer and rounded separately, so no rounding error carries from one entry to
 * the next.
 */
#include "engine/pow10.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace nimbrel::detail {
namespace {

// An unsigned integer as little-endian 64-bit words.
using BigInt = std::vector<std::uint64_t>;

void MultiplyBy10(BigInt& b) {
  unsigned __int128 carry = 0;
  for (auto& w : b) {
    unsigned __int128 t = static_cast<unsigned __int128>(w) * 10 + carry;
    w = static_cast<std::uint64_t>(t);
    carry = t >> 64;
  }
  // Appending only a nonzero carry keeps the top word nonzero, which Round's bit length relies on.
  if (carry != 0) b.push_back(static_cast<std::uint64_t>(carry));
}

// Rounds to nearest, ties to even, keeping the top 64 bits.
long double Round(const BigInt& b) {
  const int top = static_cast<int>(b.size()) * 64 - std::countl_zero(b.back());  // bit length
  if (top <= 64) return static_cast<long double>(b[0]);
  auto bit = [&b](int i) { return (b[i / 64] >> (i % 64)) & 1U; };
  std::uint64_t m = 0;
  for (int i = top - 1; i >= top - 64; --i) m = (m << 1) | bit(i);
  const int round = top - 65;  // first bit dropped
  bool sticky = false;
  for (int i = 0; i < round && !sticky; ++i) sticky = bit(i) != 0;
  int shift = top - 64;
  // An exact half rounds up only when m is odd.
  if (bit(round) != 0 && (sticky || (m & 1U) != 0)) {
    if (++m == 0) {  // carried out of the significand
      m = std::uint64_t{1} << 63;
      ++shift;
    }
  }
  return std::ldexp(static_cast<long double>(m), shift);
}

struct Tables {
  std::array<long double, kMaxSmallPow10 + 1> small{};
  std::array<long double, kMaxPow10Step512 + 1> step512{};

  Tables() {
    BigInt b{1};
    // b is exactly 10^n here; n = 512 fills step512[1].
    for (int n = 0; n <= 512 * kMaxPow10Step512; ++n) {
      if (n <= kMaxSmallPow10) small[n] = Round(b);
      if (n % 512 == 0) step512[n / 512] = Round(b);
      MultiplyBy10(b);
    }
  }
};

const Tables& Get() {
  static const Tables tables;
  return tables;
}

}  // namespace

// The index is unchecked: n must lie in 0 to kMaxSmallPow10, so callers divide for negative
// powers.
long double Pow10(int n) { return Get().small[n]; }
long double Pow10Step512(int k) { return Get().step512[k]; }

}  // namespace nimbrel::detail

#include "tests/sound/clip_match.h"

#include <cmath>
#include <complex>
#include <vector>

namespace nimbrel::stand_in {
namespace {

void Fft(std::vector<std::complex<double>>& a, bool inverse) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * M_PI / static_cast<double>(len) * (inverse ? 1 : -1);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k];
        const auto v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

}  // namespace

ClipMatch FindClip(std::span<const float> rec, std::span<const float> clip, std::size_t from) {
  if (clip.empty() || clip.size() > rec.size()) return {0, 0};
  std::size_t n = 1;
  while (n < rec.size() + clip.size()) n <<= 1;
  std::vector<std::complex<double>> a(n), b(n);
  for (std::size_t i = 0; i < rec.size(); ++i) a[i] = rec[i];
  for (std::size_t i = 0; i < clip.size(); ++i) b[i] = clip[i];
  Fft(a, false);
  Fft(b, false);
  for (std::size_t i = 0; i < n; ++i) a[i] *= std::conj(b[i]);
  Fft(a, true);

  double clipEnergy = 0;
  for (float v : clip) clipEnergy += double{v} * v;
  std::vector<double> prefix(rec.size() + 1);
  for (std::size_t i = 0; i < rec.size(); ++i) prefix[i + 1] = prefix[i] + double{rec[i]} * rec[i];

  // 150 ms at the clips' 11025 Hz.
  const std::size_t settle = 1654;
  double best = -2;
  std::size_t bestAt = 0;
  std::size_t firstGood = 0;
  bool good = false;
  for (std::size_t k = from; k + clip.size() <= rec.size(); ++k) {
    if (good && k > firstGood + settle) break;
    const double energy = prefix[k + clip.size()] - prefix[k];
    if (energy < 1e-4 * clipEnergy) continue;
    const double score = a[k].real() / static_cast<double>(n) / std::sqrt(energy * clipEnergy);
    if (!good && score >= kGoodMatch) {
      good = true;
      firstGood = k;
      best = -2;
    }
    if (score > best) {
      best = score;
      bestAt = k;
    }
  }
  return {bestAt, best < -1 ? 0.0 : best};
}

}  // namespace nimbrel::stand_in

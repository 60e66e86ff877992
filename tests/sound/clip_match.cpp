#include "tests/sound/clip_match.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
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

// 20 ms at the clips' 11025 Hz.
constexpr std::size_t kWindow = 220;
// A window correlating this well with the clip's window follows it.
constexpr double kFollows = 0.7;
// How well the two loud windows after a slip must match at the new alignment.
constexpr double kPicksUp = 0.85;
// How often the alignment may move in one walk.
constexpr std::size_t kMostSlips = 3;

struct Window {
  double dot = 0, clipEnergy = 0, recEnergy = 0;
  double Correlation() const { return recEnergy > 0 ? dot / std::sqrt(clipEnergy * recEnergy) : 0; }
};

// Window `w` of the clip against the recording from `at + w + shift`, or
// nothing where that runs off either end of the recording.
bool Compare(std::span<const float> rec, std::span<const float> clip, std::size_t at, std::ptrdiff_t shift,
             std::size_t w, Window& out) {
  const auto start = static_cast<std::ptrdiff_t>(at + w) + shift;
  const std::size_t size = std::min(kWindow, clip.size() - w);
  if (start < 0 || static_cast<std::size_t>(start) + size > rec.size()) return false;
  out = {};
  for (std::size_t i = 0; i < size; ++i) {
    const double c = clip[w + i], r = rec[static_cast<std::size_t>(start) + i];
    out.dot += c * r;
    out.clipEnergy += c * c;
    out.recEnergy += r * r;
  }
  return true;
}

}  // namespace

ClipWalk WalkClip(std::span<const float> rec, std::span<const float> clip, std::size_t at) {
  double mean = 0;
  for (float v : clip) mean += double{v} * v;
  mean /= static_cast<double>(std::max<std::size_t>(clip.size(), 1));
  const double loud = 0.2 * mean * kWindow;
  auto isLoud = [&](std::size_t w) {
    double e = 0;
    for (std::size_t i = w; i < std::min(w + kWindow, clip.size()); ++i) e += double{clip[i]} * clip[i];
    return e >= loud;
  };
  auto nextLoud = [&](std::size_t w) {
    for (w += kWindow; w < clip.size() && !isLoud(w); w += kWindow) {
    }
    return w;
  };

  auto correlation = [&](std::size_t window, std::ptrdiff_t shift) {
    Window y;
    return Compare(rec, clip, at, shift, window, y) ? y.Correlation() : 0.0;
  };

  ClipWalk walk{0, 0, 0};
  std::ptrdiff_t shift = 0;
  double dot = 0, clipEnergy = 0, recEnergy = 0;
  bool departed = false;
  std::size_t w = 0;
  for (; w < clip.size(); w += kWindow) {
    Window x;
    if (!Compare(rec, clip, at, shift, w, x)) break;
    const bool loudHere = x.clipEnergy >= loud;
    bool follows = x.Correlation() >= kFollows;
    if (loudHere && !departed && !follows && walk.until > 0 && walk.slips < kMostSlips) {
      // Has the recording slipped? Only a word that was heard where it lies
      // can slip. This window may straddle the slip; the two loud windows
      // after it must agree on an alignment better than the one so far.
      const std::size_t next = nextLoud(w);
      const std::size_t after = next < clip.size() ? nextLoud(next) : clip.size();
      double best = 0;
      std::ptrdiff_t bestShift = shift;
      const auto reach = static_cast<std::ptrdiff_t>(kMaxSlip);
      for (std::ptrdiff_t s = -reach; s <= reach; ++s) {
        const double c = correlation(next < clip.size() ? next : w, s);
        const double d = after < clip.size() ? correlation(after, s) : c;
        if (c >= kPicksUp && d >= kPicksUp && c + d > best) {
          best = c + d;
          bestShift = s;
        }
      }
      if (bestShift != shift) {
        shift = bestShift;
        ++walk.slips;
        follows = true;
        Window moved;
        if (Compare(rec, clip, at, shift, w, moved) && moved.Correlation() > x.Correlation()) x = moved;
      }
    }
    dot += x.dot;
    clipEnergy += x.clipEnergy;
    recEnergy += x.recEnergy;
    if (departed || !loudHere) continue;
    if (follows) {
      walk.until = std::min(w + kWindow, clip.size());
    } else {
      departed = true;
    }
  }
  if (!departed && w >= clip.size()) walk.until = clip.size();
  walk.score = recEnergy > 0 && clipEnergy > 0 ? dot / std::sqrt(clipEnergy * recEnergy) : 0;
  return walk;
}

ClipMatch FindClip(std::span<const float> rec, std::span<const float> clip, std::size_t from) {
  if (clip.empty() || clip.size() > rec.size()) return {0, 0};
  std::size_t n = 1;
  while (n < rec.size() + clip.size()) n <<= 1;
  std::vector<std::complex<double>> r(n);
  for (std::size_t i = 0; i < rec.size(); ++i) r[i] = rec[i];
  Fft(r, false);
  // The correlation of the recording from each sample on with `pattern`.
  auto correlate = [&](std::span<const float> pattern) {
    std::vector<std::complex<double>> p(n);
    for (std::size_t i = 0; i < pattern.size(); ++i) p[i] = pattern[i];
    Fft(p, false);
    for (std::size_t i = 0; i < n; ++i) p[i] = r[i] * std::conj(p[i]);
    Fft(p, true);
    std::vector<double> out(rec.size());
    for (std::size_t i = 0; i < rec.size(); ++i) out[i] = p[i].real() / static_cast<double>(n);
    return out;
  };
  std::vector<double> prefix(rec.size() + 1);
  for (std::size_t i = 0; i < rec.size(); ++i) prefix[i + 1] = prefix[i] + double{rec[i]} * rec[i];
  auto energyOf = [](std::span<const float> samples) {
    double e = 0;
    for (float v : samples) e += double{v} * v;
    return e;
  };
  // The normalised correlation of `pattern` laid at sample k.
  auto score = [&](const std::vector<double>& dots, std::size_t k, std::size_t size, double patternEnergy) {
    const double energy = prefix[k + size] - prefix[k];
    if (energy < 1e-4 * patternEnergy) return -2.0;
    return dots[k] / std::sqrt(energy * patternEnergy);
  };

  // The whole clip, and its head: its first 60 ms from where it sounds. A
  // clip that the server slipped on its way matches as a whole only in part,
  // but its head still matches where the clip lies.
  const std::vector<double> whole = correlate(clip);
  const double clipEnergy = energyOf(clip);
  std::size_t headAt = 0;
  while (headAt + 1 < clip.size() && std::abs(clip[headAt]) < 0.01f) ++headAt;
  const auto head = clip.subspan(headAt, std::min<std::size_t>(660, clip.size() - headAt));
  const std::vector<double> heads = correlate(head);
  const double headEnergy = energyOf(head);
  auto headScore = [&](std::size_t k) { return score(heads, k + headAt, head.size(), headEnergy); };

  // 150 ms at the clips' 11025 Hz.
  const std::size_t settle = 1654;
  double best = -2;
  std::size_t bestAt = 0;
  std::size_t firstGood = 0;
  bool good = false;
  const std::size_t last = rec.size() - clip.size();
  for (std::size_t k = from; k <= last; ++k) {
    if (good && k > firstGood + settle) break;
    double found = score(whole, k, clip.size(), clipEnergy);
    if (found < -1) continue;
    // Where the head matches well but the whole does not, the walk says
    // whether a slip on the way is what keeps it from matching, if it follows
    // the clip to its end.
    if (found < kGoodMatch) {
      const double h = headScore(k);
      if (h >= kGoodMatch && (k == 0 || h >= headScore(k - 1)) && (k == last || h >= headScore(k + 1))) {
        if (const ClipWalk walk = WalkClip(rec, clip, k); walk.until == clip.size())
          found = std::max(found, walk.score);
      }
    }
    if (!good && found >= kGoodMatch) {
      good = true;
      firstGood = k;
      best = -2;
    }
    if (found > best) {
      best = found;
      bestAt = k;
    }
  }
  return {bestAt, best < -1 ? 0.0 : best};
}

}  // namespace nimbrel::stand_in

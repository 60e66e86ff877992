/*
 * Turns a clip's samples into figures about its sound. Decode fills two channels of equal length,
 * and the loudness, burst and pitch measurements work on their mean, the mid signal. Bursts and
 * Fundamentals cut that signal into short windows and judge each against the loudest one, so their
 * thresholds follow the clip's own level. No state is kept between calls.
 */
#include "tools/clips/clip_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nimbrel::clips {
namespace {

constexpr double kWindow = 0.010;  // seconds per envelope window

std::vector<double> Mid(const Channels& ch) {
  std::vector<double> mid(ch.left.size());
  for (std::size_t i = 0; i < mid.size(); ++i) mid[i] = (ch.left[i] + ch.right[i]) / 2;
  return mid;
}

double Rms(const std::vector<double>& x, std::size_t from, std::size_t to) {
  // Clamping lets callers pass an end past the samples: a short last window is averaged over what
  // it really holds, and an empty range gives 0 instead of dividing by zero.
  to = std::min(to, x.size());
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

std::size_t WindowLength(const Channels& ch) {
  // At 11025 Hz this is 110 samples, cut from 110.25. The minimum of 1 keeps Envelope's loop
  // advancing at very low rates.
  return std::max<std::size_t>(1, static_cast<std::size_t>(ch.sampleRate * kWindow));
}

std::vector<double> Envelope(const std::vector<double>& mid, std::size_t n) {
  std::vector<double> env;
  for (std::size_t at = 0; at < mid.size(); at += n) env.push_back(Rms(mid, at, at + n));
  return env;
}

}  // namespace

Channels Decode(const WaveClip& clip) {
  Channels ch;
  ch.sampleRate = clip.sampleRate;
  const std::size_t width = static_cast<std::size_t>(clip.bitsPerSample / 8);
  const std::size_t frame = width * static_cast<std::size_t>(clip.channels);
  const std::size_t frames = clip.samples.size() / frame;
  auto sample = [&](std::size_t at) {
    // 8-bit samples are unsigned: 0 gives -1, 128 gives 0 and 255 gives 127/128. 16-bit ones are
    // signed with the low byte first, so bytes 00 80 give -1.
    if (width == 1) return (clip.samples[at] - 128) / 128.0;
    const auto v = static_cast<std::int16_t>(clip.samples[at] | clip.samples[at + 1] << 8);
    return v / 32768.0;
  };
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t at = f * frame;
    ch.left.push_back(sample(at));
    // A mono clip repeats its one sample on the right, so its channel difference is 0.
    ch.right.push_back(sample(at + (clip.channels == 2 ? width : 0)));
  }
  return ch;
}

std::vector<Burst> Bursts(const Channels& ch, double floorDb, double minGap) {
  const std::size_t n = WindowLength(ch);
  const std::vector<double> env = Envelope(Mid(ch), n);
  const double loudest = env.empty() ? 0 : *std::max_element(env.begin(), env.end());
  std::vector<Burst> bursts;
  if (loudest <= 0) return bursts;
  const double floor = loudest * std::pow(10.0, -floorDb / 20);
  // Times use the whole-sample window, not kWindow, or they would drift along the clip.
  const double step = static_cast<double>(n) / ch.sampleRate;
  for (std::size_t w = 0; w < env.size(); ++w) {
    if (env[w] < floor) continue;
    const double start = static_cast<double>(w) * step;
    // Adjacent loud windows join here too, their gap being about 0. At 11025 Hz and the default
    // minGap, five quiet windows (49.9 ms) are bridged and six (59.9 ms) start a new burst.
    if (!bursts.empty() && start - bursts.back().end < minGap) {
      bursts.back().end = start + step;
    } else {
      bursts.push_back({start, start + step});
    }
  }
  return bursts;
}

double PeakLevel(const Channels& ch) {
  double peak = 0;
  for (const auto* side : {&ch.left, &ch.right}) {
    for (double v : *side) peak = std::max(peak, std::abs(v));
  }
  return peak;
}

double RmsLevel(const Channels& ch, double from, double to) {
  return Rms(Mid(ch), static_cast<std::size_t>(std::max(0.0, from) * ch.sampleRate),
             static_cast<std::size_t>(std::max(0.0, to) * ch.sampleRate));
}

double ChannelDifference(const Channels& ch) {
  std::vector<double> diff(ch.left.size());
  for (std::size_t i = 0; i < diff.size(); ++i) diff[i] = ch.left[i] - ch.right[i];
  const double level = Rms(Mid(ch), 0, diff.size());
  // With right = 0.98 * left, the difference is 0.02 and the mid 0.99 of left, giving 0.0202.
  // Silence gives 0.
  return level > 0 ? Rms(diff, 0, diff.size()) / level : 0;
}

std::vector<double> Fundamentals(const Channels& ch, double* voicedShare) {
  const std::vector<double> mid = Mid(ch);
  const std::size_t hop = WindowLength(ch);
  const std::size_t frame = hop * 3;
  // Lags are periods in samples: at 11025 Hz, 22 to 157, within a frame of 330.
  const auto minLag = static_cast<std::size_t>(ch.sampleRate / 500.0);
  const auto maxLag = static_cast<std::size_t>(ch.sampleRate / 70.0);

  std::vector<double> env;
  for (std::size_t at = 0; at + frame <= mid.size(); at += hop) env.push_back(Rms(mid, at, at + frame));
  const double loudest = env.empty() ? 0 : *std::max_element(env.begin(), env.end());

  std::vector<double> f0;
  std::size_t sounding = 0;
  for (std::size_t k = 0; k < env.size(); ++k) {
    if (loudest <= 0 || env[k] < loudest * 0.05) continue;  // 26 dB below the loudest
    ++sounding;
    const std::size_t at = k * hop;
    // One lag past maxLag is filled as well, because the peak test and the interpolation read both
    // neighbours of a lag.
    std::vector<double> r(maxLag + 2, 0.0);
    for (std::size_t lag = minLag; lag <= maxLag + 1; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (std::size_t i = at; i + lag < at + frame; ++i) {
        xy += mid[i] * mid[i + lag];
        xx += mid[i] * mid[i];
        yy += mid[i + lag] * mid[i + lag];
      }
      r[lag] = (xx > 0 && yy > 0) ? xy / std::sqrt(xx * yy) : 0;
    }
    const double best = *std::max_element(r.begin() + minLag, r.begin() + maxLag + 1);
    if (best < 0.6) continue;  // noise: a fricative or a breath
    // The shortest period that comes close to the best guards against
    // reading two periods as one.
    std::size_t lag = minLag + 1;
    // A 200 Hz voice peaks near lags 55 and 110; 55 wins even if 110 scores slightly higher. With
    // no such peak the search stops at maxLag.
    while (lag < maxLag && !(r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])) {
      ++lag;
    }
    // A parabola through the three points places the peak between samples: 0.90, 0.95, 0.94 around
    // lag 55 shift it by 0.33, giving 199.2 Hz instead of 200.5.
    const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
    const double denom = a - 2 * b + c;
    const double shift = denom != 0 ? 0.5 * (a - c) / denom : 0;
    f0.push_back(ch.sampleRate / (static_cast<double>(lag) + shift));
  }
  if (voicedShare) {
    *voicedShare = sounding ? static_cast<double>(f0.size()) / static_cast<double>(sounding) : 0;
  }
  return f0;
}

}  // namespace nimbrel::clips

#pragma once
// Measurements of a spoken clip taken from its samples alone: where the voice
// starts, how it falls into bursts, how loud it is, how far the two channels
// differ and where the voice's fundamental lies. The clip tools print them and
// the clip tests hold every clip to them.

#include <vector>

#include "sound/wave.h"

namespace nimbrel::clips {

// Both channels as doubles in [-1, 1), 8-bit samples recentred on 128.
struct Channels {
  int sampleRate = 0;
  std::vector<double> left;
  std::vector<double> right;
};
Channels Decode(const WaveClip& clip);

// A stretch of sound between silences, in seconds from the clip's start.
struct Burst {
  double start;
  double end;
};

// Stretches louder than `floorDb` below the loudest 10 ms window, with gaps
// shorter than `minGap` seconds bridged over (a stop consonant's closure is
// part of its word).
std::vector<Burst> Bursts(const Channels& ch, double floorDb = 40.0, double minGap = 0.05);

double PeakLevel(const Channels& ch);                         // largest |sample| of either channel
double RmsLevel(const Channels& ch, double from, double to);  // of the mid signal

// Root mean square of left minus right over that of the mid signal.
double ChannelDifference(const Channels& ch);

// The fundamental of each voiced 30 ms frame (in Hz), frames 10 ms apart, found
// by normalised autocorrelation between 70 and 500 Hz. Unvoiced and quiet
// frames are left out; `voicedShare` gets the share of sounding frames that are
// voiced.
std::vector<double> Fundamentals(const Channels& ch, double* voicedShare = nullptr);

}  // namespace nimbrel::clips

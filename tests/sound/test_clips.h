#pragma once
// Stand-in clips for the tests of the player against a real sound server.
// They have the stored clips' format (stereo, 11025 Hz, 8-bit for 7, 8, 9 and
// 13, 16-bit otherwise, two stray bytes after clips 9 and 13) but hold loud,
// distinct noise bursts, so that each one is found in a recording by
// cross-correlation whatever the stored clips happen to say.

#include <cstddef>
#include <span>
#include <vector>

#include "sound/clip_id.h"

namespace nimbrel::stand_in {

// A WAVE file in the stored clips' layout: 18-byte "fmt " chunk, samples at 46.
std::vector<unsigned char> MakeWave(int channels, int sampleRate, int bitsPerSample,
                                    std::span<const unsigned char> samples, std::size_t strayBytes = 0);

// A stand-in clip by id, shaped like ClipResource: empty outside 1 to 16.
std::span<const unsigned char> TestClip(ClipId id) noexcept;

// One channel of a clip's samples as floats in -1..1 (left and right averaged).
std::vector<float> MonoSamples(std::span<const unsigned char> waveFile);

}  // namespace nimbrel::stand_in

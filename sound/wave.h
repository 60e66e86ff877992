#pragma once
// Reads the format and the samples of a RIFF WAVE file held in memory, so that
// the clip player can hand the embedded clips to the sound server without
// copying them, and writes such a file. Only what the calculator's clips use
// is supported: PCM, 8-bit unsigned or 16-bit signed, mono or stereo.
// Anything malformed or different is refused with a WaveError that says what
// is wrong, never played as noise.
//
// The RIFF length decides where the file ends: bytes after it (a resource may
// be padded) are never samples. Example: a 46-byte header with a "data" chunk
// of 8 bytes followed by 2 stray bytes gives 8 sample bytes, not 10.

#include <span>
#include <stdexcept>
#include <vector>

namespace nimbrel {

class WaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WaveClip {
  int channels;
  int sampleRate;
  int bitsPerSample;
  std::span<const unsigned char> samples;  // points into the file given
};

// Throws WaveError on malformed or unsupported input.
WaveClip ReadWave(std::span<const unsigned char> file);

// `clip` as a WAVE file in the stored clips' layout: a 46-byte header (an
// 18-byte "fmt " chunk), then the samples. ReadWave gives `clip` back.
std::vector<unsigned char> WaveFileOf(const WaveClip& clip);

// Widens 8-bit unsigned samples to 16-bit signed little-endian ones without
// changing a value: 0x80, silence, becomes 0; 0x00 becomes -32768 and 0xFF
// 32512. `out` holds two bytes for each byte of `u8`.
void WidenU8ToS16le(std::span<const unsigned char> u8, std::span<unsigned char> out);

}  // namespace nimbrel

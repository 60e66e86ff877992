/*
 * Joins WAVE clips into one 16-bit sound and wraps such a sound in a WAVE header. ComposeSequence
 * parses each file with ReadWave, trims it through SoundingFrames and appends its samples, widened
 * where needed, to a single buffer. The first readable clip fixes the rate and channel count that
 * later ones must match. WaveFileOf takes the finished buffer and relies on its samples being
 * 16-bit little-endian.
 */
#include "sound/sequence.h"

#include <cstdint>
#include <cstdlib>

namespace nimbrel {
namespace {

// Both widths come out on the 16-bit scale, so one threshold serves either. The index counts
// samples, not frames: in stereo, frame 3 starts at sample 6.
int SampleAt(const WaveClip& clip, std::size_t index) {
  if (clip.bitsPerSample == 8) return (static_cast<int>(clip.samples[index]) - 128) * 256;
  const auto low = clip.samples[2 * index];
  const auto high = clip.samples[2 * index + 1];
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

std::size_t FrameCount(const WaveClip& clip) {
  const std::size_t frame = static_cast<std::size_t>(clip.channels) * static_cast<std::size_t>(clip.bitsPerSample / 8);
  return frame == 0 ? 0 : clip.samples.size() / frame;
}

bool Sounds(const WaveClip& clip, std::size_t frame) {
  // Comes to 327. An 8-bit sample one step from 128 scales to 256 and stays quiet; two steps give
  // 512 and sound.
  constexpr int kThreshold = static_cast<int>(kSoundingLevel * 32768);
  for (int c = 0; c < clip.channels; ++c) {
    if (std::abs(SampleAt(clip, frame * static_cast<std::size_t>(clip.channels) + static_cast<std::size_t>(c))) >
        kThreshold) {
      return true;
    }
  }
  return false;
}

void Append16(std::vector<unsigned char>& out, int sample) {
  const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample));
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void PutTag(std::vector<unsigned char>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

void Put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

FrameRange SoundingFrames(const WaveClip& clip) {
  const std::size_t frames = FrameCount(clip);
  std::size_t first = 0;
  while (first < frames && !Sounds(clip, first)) ++first;
  // Stopping at first keeps a silent clip from underflowing: both ends then equal the frame count,
  // an empty range.
  std::size_t end = frames;
  while (end > first && !Sounds(clip, end - 1)) --end;
  return {first, end};
}

std::optional<ComposedSound> ComposeSequence(std::span<const std::span<const unsigned char>> files) {
  std::optional<ComposedSound> sound;
  for (const auto file : files) {
    WaveClip clip{};
    try {
      clip = ReadWave(file);
    } catch (const WaveError&) {
      continue;  // a damaged clip is left out, never played as noise
    }
    if (clip.channels < 1 || (clip.bitsPerSample != 8 && clip.bitsPerSample != 16)) continue;
    const FrameRange sounding = SoundingFrames(clip);
    if (!sound) {
      sound = ComposedSound{clip.channels, clip.sampleRate, {}};
    } else {
      if (clip.channels != sound->channels || clip.sampleRate != sound->sampleRate) continue;
      // Tested before the gap is added, so a silent clip does not leave two gaps in a row.
      if (sounding.first == sounding.end) continue;
      const auto gap = static_cast<std::size_t>(sound->sampleRate * kWordGap.count() / 1000);
      // Whole frames, so the channels stay in step: 11025 Hz gives 661 frames, 2644 bytes in
      // stereo.
      sound->samples.resize(sound->samples.size() + gap * static_cast<std::size_t>(sound->channels) * 2, 0);
    }
    // The first clip starts as a key's clip does, with its lead-in.
    const std::size_t from = sound->samples.empty() ? 0 : sounding.first;
    const auto channels = static_cast<std::size_t>(clip.channels);
    for (std::size_t i = from * channels; i < sounding.end * channels; ++i) Append16(sound->samples, SampleAt(clip, i));
  }
  return sound;
}

std::vector<unsigned char> WaveFileOf(const ComposedSound& sound) {
  std::vector<unsigned char> file;
  const auto data = static_cast<std::uint32_t>(sound.samples.size());
  const auto channels = static_cast<std::uint32_t>(sound.channels);
  const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
  file.reserve(44 + sound.samples.size());
  PutTag(file, "RIFF");
  // The RIFF length leaves out its own tag and length field: 44 header bytes less 8.
  Put(file, 36 + data, 4);
  PutTag(file, "WAVE");
  PutTag(file, "fmt ");
  Put(file, 16, 4);
  Put(file, 1, 2);  // PCM
  Put(file, channels, 2);
  Put(file, rate, 4);
  Put(file, rate * channels * 2, 4);
  Put(file, channels * 2, 2);
  Put(file, 16, 2);
  PutTag(file, "data");
  Put(file, data, 4);
  file.insert(file.end(), sound.samples.begin(), sound.samples.end());
  return file;
}

}  // namespace nimbrel

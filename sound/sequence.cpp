/*
 * Joins WAVE clips into one run of 16-bit samples. ComposeSequence parses each file, finds its
 * sounding frames and appends them through PutFrame, which fits sample width and channel count on
 * the way. The first clip that can be read sets the channel count and sample rate of the whole
 * sound.
 */
#include "sound/sequence.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "sound/le_bytes.h"

namespace nimbrel {
namespace {

// `index` counts single samples, not frames or bytes, and must lie inside the clip. 8-bit values
// are centred on 128, so 0 gives -32768 and 255 gives 32512.
int SampleAt(const WaveClip& clip, std::size_t index) {
  if (clip.bitsPerSample == 8) return (static_cast<int>(clip.samples[index]) - 128) * 256;
  return static_cast<std::int16_t>(Le16(clip.samples, 2 * index));
}

std::size_t FrameCount(const WaveClip& clip) {
  const std::size_t frame = static_cast<std::size_t>(clip.channels) * static_cast<std::size_t>(clip.bitsPerSample / 8);
  return frame == 0 ? 0 : clip.samples.size() / frame;
}

bool Sounds(const WaveClip& clip, std::size_t frame) {
  // 0.01 * 32768 is cut to 327, so a sample sounds from 328 up; in an 8-bit clip one step off
  // centre (256) is still quiet, two (512) are not.
  constexpr int kThreshold = static_cast<int>(kSoundingLevel * 32768);
  for (int c = 0; c < clip.channels; ++c) {
    if (std::abs(SampleAt(clip, frame * static_cast<std::size_t>(clip.channels) + static_cast<std::size_t>(c))) >
        kThreshold) {
      return true;
    }
  }
  return false;
}

// Frame `frame` of `clip` as `channels` 16-bit samples.
void PutFrame(const WaveClip& clip, std::size_t frame, int channels, std::vector<unsigned char>& out) {
  const auto from = static_cast<std::size_t>(clip.channels);
  const std::size_t at = frame * from;
  if (clip.channels == channels) {
    for (std::size_t c = 0; c < from; ++c) PutLe16(out, static_cast<std::uint16_t>(SampleAt(clip, at + c)));
  } else if (clip.channels == 1) {
    const auto sample = static_cast<std::uint16_t>(SampleAt(clip, at));
    for (int c = 0; c < channels; ++c) PutLe16(out, sample);
  } else {
    // Down to one channel, the only other count a WAVE clip of ours has.
    int sum = 0;
    for (std::size_t c = 0; c < from; ++c) sum += SampleAt(clip, at + c);
    PutLe16(out, static_cast<std::uint16_t>(sum / clip.channels));
  }
}

}  // namespace

// The backward scan stops at `first`, so a silent clip gives its frame count for both ends.
FrameRange SoundingFrames(const WaveClip& clip) {
  const std::size_t frames = FrameCount(clip);
  std::size_t first = 0;
  while (first < frames && !Sounds(clip, first)) ++first;
  std::size_t end = frames;
  while (end > first && !Sounds(clip, end - 1)) --end;
  return {first, end};
}

std::optional<ComposedSound> ComposeSequence(std::span<const std::span<const unsigned char>> files, int gapMs) {
  // Clamped before the cast, as a negative number would turn into a huge unsigned one.
  const auto gap = static_cast<std::size_t>(std::max(0, gapMs));
  std::optional<ComposedSound> sound;
  for (std::size_t part = 0; part < files.size(); ++part) {
    WaveClip clip{};
    try {
      clip = ReadWave(files[part]);
    } catch (const WaveError&) {
      continue;  // a damaged clip is left out, never played as noise
    }
    if (clip.channels < 1 || (clip.bitsPerSample != 8 && clip.bitsPerSample != 16)) continue;
    const FrameRange sounding = SoundingFrames(clip);
    if (!sound) {
      sound = ComposedSound{clip.channels, clip.sampleRate, {}, {}};
    } else {
      if (clip.sampleRate != sound->sampleRate) continue;
      // Skipped before its gap is added, or two gaps would stand in a row.
      if (sounding.first == sounding.end) continue;
      // At 22050 Hz a gap of 60 ms is 1323 frames, 2646 bytes in mono.
      const std::size_t gapFrames = static_cast<std::size_t>(sound->sampleRate) * gap / 1000;
      sound->samples.resize(sound->samples.size() + gapFrames * static_cast<std::size_t>(sound->channels) * 2, 0);
    }
    // The first clip starts as a key's clip does, with its lead-in.
    const std::size_t from = sound->samples.empty() ? 0 : sounding.first;
    for (std::size_t f = from; f < sounding.end; ++f) PutFrame(clip, f, sound->channels, sound->samples);
    sound->parts.push_back(part);
  }
  return sound;
}

}  // namespace nimbrel

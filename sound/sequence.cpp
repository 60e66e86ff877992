#include "sound/sequence.h"

#include <cstdint>
#include <cstdlib>

#include "sound/le_bytes.h"

namespace nimbrel {
namespace {

int SampleAt(const WaveClip& clip, std::size_t index) {
  if (clip.bitsPerSample == 8) return (static_cast<int>(clip.samples[index]) - 128) * 256;
  return static_cast<std::int16_t>(Le16(clip.samples, 2 * index));
}

std::size_t FrameCount(const WaveClip& clip) {
  const std::size_t frame = static_cast<std::size_t>(clip.channels) * static_cast<std::size_t>(clip.bitsPerSample / 8);
  return frame == 0 ? 0 : clip.samples.size() / frame;
}

bool Sounds(const WaveClip& clip, std::size_t frame) {
  constexpr int kThreshold = static_cast<int>(kSoundingLevel * 32768);
  for (int c = 0; c < clip.channels; ++c) {
    if (std::abs(SampleAt(clip, frame * static_cast<std::size_t>(clip.channels) + static_cast<std::size_t>(c))) >
        kThreshold) {
      return true;
    }
  }
  return false;
}

}  // namespace

FrameRange SoundingFrames(const WaveClip& clip) {
  const std::size_t frames = FrameCount(clip);
  std::size_t first = 0;
  while (first < frames && !Sounds(clip, first)) ++first;
  std::size_t end = frames;
  while (end > first && !Sounds(clip, end - 1)) --end;
  return {first, end};
}

std::optional<ComposedSound> ComposeSequence(std::span<const std::span<const unsigned char>> files) {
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
      if (clip.channels != sound->channels || clip.sampleRate != sound->sampleRate) continue;
      if (sounding.first == sounding.end) continue;
      const auto gap = static_cast<std::size_t>(sound->sampleRate * kWordGap.count() / 1000);
      sound->samples.resize(sound->samples.size() + gap * static_cast<std::size_t>(sound->channels) * 2, 0);
    }
    // The first clip starts as a key's clip does, with its lead-in.
    const std::size_t from = sound->samples.empty() ? 0 : sounding.first;
    const auto channels = static_cast<std::size_t>(clip.channels);
    for (std::size_t i = from * channels; i < sounding.end * channels; ++i) {
      PutLe16(sound->samples, static_cast<std::uint16_t>(SampleAt(clip, i)));
    }
    sound->parts.push_back(part);
  }
  return sound;
}

}  // namespace nimbrel

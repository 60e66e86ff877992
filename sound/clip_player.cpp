#include "sound/clip_player.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "sound/clip_output.h"
#include "sound/sequence.h"
#include "sound/wave.h"

namespace nimbrel {
namespace {

std::optional<ClipSound> ReadClip(const ClipSource& source, ClipId clip) {
  const auto file = source(clip);
  if (file.empty()) return std::nullopt;  // no clip: silence, not a stand-in sound
  try {
    const WaveClip wave = ReadWave(file);
    const SampleWidth width = wave.bitsPerSample == 8 ? SampleWidth::U8 : SampleWidth::S16LE;
    return ClipSound{{clip}, wave.channels, wave.sampleRate, width, wave.samples};
  } catch (const WaveError&) {
    return std::nullopt;  // a damaged clip is silence, never noise
  }
}

}  // namespace

ClipPlayer::ClipPlayer(ClipSource source, std::unique_ptr<ClipOutput> output)
    : source_(std::move(source)), output_(std::move(output)) {}

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::PlayClip(ClipId clip) noexcept {
  // Looked up anew each time: nothing is loaded or decoded ahead of a click.
  // Every call cuts the clip before it, even one that brings no clip of its
  // own, so the newest click always wins.
  try {
    if (const auto sound = ReadClip(source_, clip)) {
      output_->Play(*sound);
    } else {
      output_->Stop();
    }
  } catch (...) {
    // Sound is feedback only; a key works the same without it.
  }
}

void ClipPlayer::PlayClips(std::span<const ClipId> clips, int gapMs) noexcept {
  try {
    std::vector<std::span<const unsigned char>> files;
    for (const ClipId clip : clips) files.push_back(source_(clip));
    std::optional<ComposedSound> composed = ComposeSequence(files, gapMs);
    if (!composed || composed->samples.empty()) {
      output_->Stop();
      return;
    }
    std::vector<ClipId> parts;
    for (const std::size_t part : composed->parts) parts.push_back(clips[part]);
    auto owner = std::make_shared<const std::vector<unsigned char>>(std::move(composed->samples));
    output_->Play(ClipSound{std::move(parts), composed->channels, composed->sampleRate, SampleWidth::S16LE,
                            std::span<const unsigned char>(*owner), owner});
  } catch (...) {
    // Sound is feedback only.
  }
}

}  // namespace nimbrel

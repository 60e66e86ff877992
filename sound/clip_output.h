#pragma once
// The seam between the clip player's logic and the machinery that makes a
// sound. The player decides what to play; an output only has to play it. The
// desktop's sound server is one output, Windows' multimedia functions another,
// a recording fake in the tests a third.

#include <memory>
#include <span>
#include <vector>

#include "sound/clip_id.h"

namespace nimbrel {

enum class SampleWidth { U8, S16LE };  // the two widths the clips come in

struct ClipSound {
  // The clips the sound is made of, in order: one for a stored clip, the
  // words of a sequence for samples composed from them.
  std::vector<ClipId> clips;
  int channels;
  int sampleRate;
  SampleWidth width;
  // Interleaved samples. Pointing into an embedded clip they live as long as
  // the program, so an output may keep the span and play from it in place;
  // made at run time (several clips composed into one) they live as long as
  // `owner`, which an output keeps while it plays them.
  std::span<const unsigned char> samples;
  std::shared_ptr<const std::vector<unsigned char>> owner = {};

  // One clip as it is stored, played whole from its own bytes (clips[0]);
  // otherwise samples composed at run time.
  bool Stored() const noexcept { return !owner; }
};

class ClipOutput {
 public:
  virtual ~ClipOutput() = default;

  // Cuts whatever this output is playing and starts `sound` from its
  // beginning. Returns at once; the sound plays on in the background. A cut
  // sound fades out over a few milliseconds (fade.h) rather than stop on a
  // sample, which is heard as a click; the new one does not wait for it.
  virtual void Play(const ClipSound& sound) = 0;
  // Cuts whatever this output is playing, as Play does.
  virtual void Stop() = 0;
};

}  // namespace nimbrel

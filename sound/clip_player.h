#pragma once
// Plays the program's spoken clips on the desktop's sound server, one at a
// time: a new clip cuts the one playing. PlayClip returns at once and never
// reports a failure; without a sound server the calculator simply stays silent.

#include <memory>
#include <span>

#include "engine/clip_id.h"

namespace nimbrel {

class ClipOutput;

// Finds the stored WAVE file of a clip; empty when there is no such clip.
using ClipSource = std::span<const unsigned char> (*)(ClipId) noexcept;

class ClipPlayer {
 public:
  // The embedded clips on the desktop's sound server. Costs nothing (about a
  // microsecond, no memory to measure): the client library is opened and the
  // server contacted only at the first clip.
  ClipPlayer();
  // Other clips or another output, for the tests.
  ClipPlayer(ClipSource source, std::unique_ptr<ClipOutput> output);
  ~ClipPlayer();
  ClipPlayer(const ClipPlayer&) = delete;
  ClipPlayer& operator=(const ClipPlayer&) = delete;

  // Cuts the clip playing, if any, and starts `clip`. An id without a clip,
  // or a clip that cannot be read, leaves the program silent.
  void PlayClip(ClipId clip) noexcept;

  // Cuts the clip playing, if any, and plays `clips` one after another as
  // one sound (sequence.h): words cut to where they sound, a short gap
  // between them. The newest clip or sequence cuts this one as it would a
  // clip. Clips that cannot be read are left out.
  void PlayClips(std::span<const ClipId> clips) noexcept;

 private:
  ClipSource source_;
  std::unique_ptr<ClipOutput> output_;
};

}  // namespace nimbrel

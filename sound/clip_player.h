#pragma once
// Plays the program's spoken clips, one at a time: a new clip cuts the one
// playing. PlayClip returns at once and never reports a failure; without a
// sound device the calculator simply stays silent. The same player serves
// both editions: each hands it the clips it carries (Qt's resources on Linux,
// the executable's own on Windows) and its platform's output.

#include <functional>
#include <memory>
#include <span>

#include "sound/clip_id.h"
#include "sound/sequence.h"

namespace nimbrel {

class ClipOutput;

// Finds the stored WAVE file of a clip, in place; empty when there is no
// such clip. The bytes live as long as the program.
using ClipSource = std::function<std::span<const unsigned char>(ClipId)>;

class ClipPlayer {
 public:
  // Costs nothing more than its output's making: an output contacts its
  // sound device at the first clip.
  ClipPlayer(ClipSource source, std::unique_ptr<ClipOutput> output);
  ~ClipPlayer();
  ClipPlayer(const ClipPlayer&) = delete;
  ClipPlayer& operator=(const ClipPlayer&) = delete;

  // Cuts the clip playing, if any, and starts `clip`. An id without a clip,
  // or a clip that cannot be read, leaves the program silent.
  void PlayClip(ClipId clip) noexcept;

  // Cuts the clip playing, if any, and plays `clips` one after another as
  // one sound (sequence.h): words cut to where they sound, `gapMs`
  // milliseconds of silence between them. The newest clip or sequence cuts
  // this one as it would a clip. Clips that cannot be read are left out.
  void PlayClips(std::span<const ClipId> clips, int gapMs = static_cast<int>(kWordGap.count())) noexcept;

 private:
  ClipSource source_;
  std::unique_ptr<ClipOutput> output_;
};

}  // namespace nimbrel

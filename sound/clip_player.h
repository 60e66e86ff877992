#pragma once
// Plays the program's spoken clips on the desktop's sound server, one at a
// time: a new clip cuts the one playing. PlayClip returns at once and never
// reports a failure; without a sound server the calculator simply stays silent.

#include "engine/keypad.h"

namespace nimbrel {

class ClipPlayer {
 public:
  ClipPlayer();
  ~ClipPlayer();
  ClipPlayer(const ClipPlayer&) = delete;
  ClipPlayer& operator=(const ClipPlayer&) = delete;

  void PlayClip(ClipId clip) noexcept;
};

}  // namespace nimbrel

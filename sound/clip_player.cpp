#include "sound/clip_player.h"

namespace nimbrel {

// Silent until the audio output lands.
ClipPlayer::ClipPlayer() = default;
ClipPlayer::~ClipPlayer() = default;
void ClipPlayer::PlayClip(ClipId) noexcept {}

}  // namespace nimbrel

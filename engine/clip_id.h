#pragma once
// The program's spoken clips are named by number, 1 to kClipCount, as the
// resources carry them. The sound player, the resources and the keypad table
// all speak of clips this way; this header is all they share.

namespace nimbrel {

using ClipId = int;
inline constexpr ClipId kClipCount = 16;
inline constexpr ClipId kNoClip = 0;         // a key that plays nothing (clear)
inline constexpr ClipId kGreetingClip = 16;  // the figure and the About item

constexpr bool IsClipId(ClipId id) { return id >= 1 && id <= kClipCount; }

}  // namespace nimbrel

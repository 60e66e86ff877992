#pragma once
// The program's spoken clips are named by number, 1 to kClipCount, as the
// resources carry them. The sound player, the resources and the face (which
// decides what each key and event says) all speak of clips this way.

namespace nimbrel {

using ClipId = int;
// 1 to 16: the keys' words and the greeting; 17 to 20: the words that read a
// display out.
inline constexpr ClipId kClipCount = 20;
inline constexpr ClipId kNoClip = 0;          // a key that plays nothing (clear)
inline constexpr ClipId kGreetingClip = 16;   // the figure and the About item
inline constexpr ClipId kSeparatorClip = 17;  // the decimal separator, "." or ","
inline constexpr ClipId kMinusSignClip = 18;  // a negative number's sign
inline constexpr ClipId kExponentClip = 19;   // E
inline constexpr ClipId kErrorClip = 20;      // a key that ended in the error box

constexpr bool IsClipId(ClipId id) { return id >= 1 && id <= kClipCount; }

}  // namespace nimbrel

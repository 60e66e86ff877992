#pragma once
// The program's spoken clips are named by number, 1 to kClipCount, as the
// resources carry them. The sound player, the resources and the face (which
// decides what each key and event says) all speak of clips this way.

#include <array>
#include <cstddef>
#include <cstdint>

namespace nimbrel {

using ClipId = int;
// 1 to 16: the keys' words and the greeting; 17 to 20: the words that read a
// display out; 21 to 56: a readout's words at the faster paces (PacedClip);
// from 57 the English voice's keys and greeting, then both voices' own words
// at each pace (speech/vocabulary.h).
inline constexpr ClipId kClipCount = 415;
inline constexpr ClipId kNoClip = 0;          // a key that plays nothing (clear)
inline constexpr ClipId kGreetingClip = 16;   // the figure and the About item
inline constexpr ClipId kSeparatorClip = 17;  // the decimal separator, "." or ","
inline constexpr ClipId kMinusSignClip = 18;  // a negative number's sign
inline constexpr ClipId kExponentClip = 19;   // E
inline constexpr ClipId kErrorClip = 20;      // a key that ended in the error box

constexpr bool IsClipId(ClipId id) { return id >= 1 && id <= kClipCount; }

// How fast the calculator reads out: at the words' own pace, or faster, for
// a listener used to a fast voice.
enum class Pace : std::uint8_t { Normal, Fast, Fastest };

// The words a readout is made of: the digits 1 to 9 and 0, the four
// operators, then the separator, the minus sign, the exponent mark and
// "error". Each is also stored sped up, at Fast and at Fastest, in this
// order, from kFirstPacedClip on.
inline constexpr std::array<ClipId, 18> kReadoutWords = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20};
inline constexpr ClipId kFirstPacedClip = 21;

// The clip that says `word` at `pace`; a word with no faster clip (a key's
// own, the greeting) is said at its own pace.
//   PacedClip(3, Pace::Fast)      23
//   PacedClip(3, Pace::Fastest)   41
//   PacedClip(16, Pace::Fastest)  16
constexpr ClipId PacedClip(ClipId word, Pace pace) {
  if (pace == Pace::Normal) return word;
  for (std::size_t i = 0; i < kReadoutWords.size(); ++i) {
    if (kReadoutWords[i] != word) continue;
    const std::size_t row = pace == Pace::Fastest ? kReadoutWords.size() : 0;
    return kFirstPacedClip + static_cast<ClipId>(row + i);
  }
  return word;
}

}  // namespace nimbrel

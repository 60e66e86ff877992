#pragma once
// The words of the calculator's own voice, once for each voice: what each
// word is spelled (what calc-say prints), what the clip generator reads to
// make it (fully vowelled text, or espeak-ng's phonemes in [[...]] where its
// reading of the plain word is wrong), and the clips that say it at each
// pace.
//
// Two voices, never mixed: Arabic, whose keys and greeting are clips 1 to
// 16 and whose digits, separator, minus sign, exponent mark and "error" are
// also read at the faster paces (sound/clip_id.h); and English, whose keys
// and greeting are clips 57 to 72, made the same way. Every other word is a
// clip of its own at each of the three paces, numbered from kFirstWordClip
// in the order of the tables in vocabulary.cpp.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "sound/clip_id.h"

namespace nimbrel::speech {

enum class Voice : std::uint8_t { Arabic, English };

// How a number is read out: as people say it, or digit by digit.
enum class Numbers : std::uint8_t { Words, Digits };

// What a word means, whatever voice says it. Not every voice has every
// meaning: English says "hundred" after a unit where Arabic has one word
// for each hundred, and only Arabic has the dual and plural forms of
// thousand and million.
// clang-format off
enum class Meaning : std::uint8_t {
  // Digit names, said for 0 to 9 alone and for every digit read one by one.
  Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine,
  Ten,
  Eleven, Twelve, Thirteen, Fourteen, Fifteen, Sixteen, Seventeen, Eighteen, Nineteen,
  Twenty, Thirty, Forty, Fifty, Sixty, Seventy, Eighty, Ninety,
  // Arabic's hundreds, one word each (مئة ... تسعمئة), and مئتا, the form
  // of two hundred before ألف and مليون.
  OneHundred, TwoHundred, ThreeHundred, FourHundred, FiveHundred, SixHundred, SevenHundred, EightHundred,
  NineHundred, TwoHundredBefore,
  Hundred,  // English, after its unit
  // Thousand and million: alone or after a count from eleven on (English
  // and Arabic's singular), two (dual), a count of 3 to 10 (plural), a count
  // of 11 to 99 (Arabic's accusative singular).
  Thousand, TwoThousand, Thousands, ThousandAfterCount,
  Million, TwoMillion, Millions, MillionAfterCount,
  MinusSign, Point, ExponentMark, TimesTenToThe, Empty, Error,
  // The operators, as what the calculator holds says them.
  Plus, Minus, Times, DividedBy,
};
// clang-format on
inline constexpr std::size_t kMeaningCount = static_cast<std::size_t>(Meaning::DividedBy) + 1;

// The digit name of `d` (0 to 9): Meaning::Zero + d.
constexpr Meaning DigitMeaning(int d) { return static_cast<Meaning>(static_cast<int>(Meaning::Zero) + d); }

struct Word {
  Meaning meaning;
  bool joined = false;            // Arabic: the word with و before it, said as one
  std::string_view spelled;       // UTF-8, no vowel marks; و a word of its own, a teen two words
  std::string_view source;        // what the clip generator reads
  std::array<ClipId, 3> clips{};  // at Pace::Normal, Fast and Fastest
};

// The word of `voice` with `meaning` (joined by و before it, in Arabic),
// or nothing when the voice has none.
const Word* FindWord(Voice voice, Meaning meaning, bool joined = false);
const Word& WordOf(Voice voice, Meaning meaning, bool joined = false);  // one the voice has

// Every word of a voice, in clip order.
std::span<const Word> WordsOf(Voice voice);

// The clip of a word at a pace.
constexpr ClipId ClipAt(const Word& word, Pace pace) { return word.clips[static_cast<std::size_t>(pace)]; }

// The clip that a key, the figure or About plays in `voice`: `arabic` is its
// Arabic clip (1 to 16, kFaceKeys); the English one is its mirror from 57.
//   KeyClip(Voice::English, 7)    63
//   KeyClip(Voice::Arabic, 7)     7
//   KeyClip(Voice::English, 0)    0   (no clip)
inline constexpr ClipId kFirstEnglishKeyClip = 57;
constexpr ClipId KeyClip(Voice voice, ClipId arabic) {
  if (voice == Voice::Arabic || arabic < 1 || arabic > kGreetingClip) return arabic;
  return kFirstEnglishKeyClip - 1 + arabic;
}

// The clips of the words that are clips of their own: from here to
// kClipCount (sound/clip_id.h).
inline constexpr ClipId kFirstWordClip = kFirstEnglishKeyClip + kGreetingClip;

// What makes a clip that no earlier one is: for the clip generator.
struct ClipSource {
  ClipId clip;
  Voice voice;
  Pace pace;
  std::string_view source;  // vowelled text or [[phonemes]]
  bool key;                 // a key's clip or the greeting, in its own place
};
std::span<const ClipSource> ClipSources();

// The silence between two words at a pace: words follow more closely as
// the pace rises.
int WordGapMs(Pace pace);

}  // namespace nimbrel::speech

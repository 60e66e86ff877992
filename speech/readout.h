#pragma once
// What the own voice says of a display text: the words, in the voice
// chosen, either as people say the number or digit by digit, and the clips
// that say them at a pace.
//
// As a number, the sign, the integer digits as one number, the separator
// and the digits after it one by one (so 3.014 and 3.14 differ), then an
// exponent as "times ten to the power of" and its number. A separator with
// nothing after it is still read, since the display shows it.
//   Arabic   "-246.5"  سالب مئتان و ستة و أربعون فاصلة خمسة
//   English  "1.5E-7"  one point five times ten to the power of minus seven
//   English  ""        empty
// Digit by digit, each character its word: the digits, the minus sign, the
// separator and the exponent mark.
//   Arabic   "15"      واحد خمسة
//   English  "-1E9"    minus one exponent nine

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/vocabulary.h"

namespace nimbrel::speech {

// The words of a whole number from 0 to 999,999,999, in each voice's
// grammar.
//   NumberWords(Voice::English, 246)     two hundred forty six
//   NumberWords(Voice::Arabic, 11000)    أحد عشر ألفا
std::vector<const Word*> NumberWords(Voice voice, long number);

// What the readout says of `display`: the empty display by the word for
// "empty". Any character other than a digit, "-" and E is the separator,
// whichever wrote the text; a whole number beyond 999,999,999 is read digit
// by digit.
std::vector<const Word*> ReadoutWords(std::string_view display, Voice voice, Numbers numbers);

// Whether `text` is one that the display can show with `separator`: at
// most nine characters, [-]digits[separator digits][E[-]digits], with a
// digit or the separator before any E. Nothing when it is; else why not.
std::optional<std::string> NotADisplayText(std::string_view text, char separator);

// The clips of words at a pace.
std::vector<ClipId> ClipsOf(const std::vector<const Word*>& words, Pace pace);

// The words as calc-say prints them: spelled, one space between.
std::string Spelled(const std::vector<const Word*>& words);

}  // namespace nimbrel::speech

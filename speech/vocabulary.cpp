/*
 * Holds the words each voice can say and works out, at compile time, which clips say each of them
 * at the three paces. The two entry tables are the only hand-written data: Assign turns them into
 * Word tables by numbering clips in row order, and kSources is then filled from those tables, so
 * that each clip from 57 on leads back to the text or phonemes that make it. Static assertions
 * stop the build when the numbering, the clip count or the tables disagree. At run time the
 * functions only look things up in these constant tables, and WordOf throws for a word that a
 * voice lacks.
 */
#include "speech/vocabulary.h"

#include <stdexcept>

namespace nimbrel::speech {
namespace {

using M = Meaning;

// A word as written down: its clip at the normal pace when it is one that
// the calculator already carries (a key's word, or a readout's word of
// clips 17 to 20), else 0 for clips of its own.
struct Entry {
  Meaning meaning;
  // True for the Arabic form that begins with و. It is part of a word's identity: One has a row
  // without it and another with it, each with its own clips.
  bool joined;
  // What Spelled prints. The و of a joined form is set apart by a space here, although a single
  // clip says both.
  std::string_view spelled;
  // What the clip is made from: plain text, or phonemes between [[ and ]]. It is copied into
  // kSources for the clips numbered from kFirstWordClip on.
  std::string_view source;
  // Zero makes Assign give the word three new clips; any other value is its clip at the normal
  // pace, and decides where its faster clips are found.
  ClipId carried;
};

// Arabic: the keys' words and the readout's old words as carried; the rest
// in their pause forms, nominative, with their vowels written out, or as
// phonemes where espeak-ng reads the vowelled word otherwise than it is said.
constexpr Entry kArabicEntries[] = {
    {M::Zero, false, "صفر", "صِفْر", 10},
    {M::One, false, "واحد", "وَاحِد", 1},
    {M::Two, false, "اثنان", "اِثْنَان", 2},
    {M::Three, false, "ثلاثة", "ثَلَاثَة", 3},
    {M::Four, false, "أربعة", "أَرْبَعَة", 4},
    {M::Five, false, "خمسة", "خَمْسَة", 5},
    {M::Six, false, "ستة", "سِتَّة", 6},
    {M::Seven, false, "سبعة", "سَبْعَة", 7},
    {M::Eight, false, "ثمانية", "ثَمَانِيَة", 8},
    {M::Nine, false, "تسعة", "تِسْعَة", 9},
    {M::Plus, false, "زائد", "زَائِد", 11},
    {M::Minus, false, "ناقص", "نَاقِص", 12},
    {M::Times, false, "ضرب", "ضَرْب", 13},
    {M::DividedBy, false, "تقسيم", "تَقْسِيم", 14},
    {M::Point, false, "فاصلة", "فَاصِلَة", kSeparatorClip},
    {M::MinusSign, false, "سالب", "سَالِب", kMinusSignClip},
    {M::ExponentMark, false, "أس", "أُسّ", kExponentClip},
    {M::Error, false, "خطأ", "خَطَأ", kErrorClip},

    {M::Ten, false, "عشرة", "[[AaS'aRa]]", 0},
    {M::Eleven, false, "أحد عشر", "أَحَدَ عَشَرْ", 0},
    {M::Twelve, false, "اثنا عشر", "اِثْنَا عَشَرْ", 0},
    {M::Thirteen, false, "ثلاثة عشر", "ثَلَاثَةَ عَشَرْ", 0},
    {M::Fourteen, false, "أربعة عشر", "أَرْبَعَةَ عَشَرْ", 0},
    {M::Fifteen, false, "خمسة عشر", "خَمْسَةَ عَشَرْ", 0},
    {M::Sixteen, false, "ستة عشر", "سِتَّةَ عَشَرْ", 0},
    {M::Seventeen, false, "سبعة عشر", "سَبْعَةَ عَشَرْ", 0},
    {M::Eighteen, false, "ثمانية عشر", "[[T,ama:n'ijat,a A'aSaR]]", 0},
    {M::Nineteen, false, "تسعة عشر", "تِسْعَةَ عَشَرْ", 0},
    {M::Twenty, false, "عشرون", "عِشْرُون", 0},
    {M::Thirty, false, "ثلاثون", "ثَلَاثُون", 0},
    {M::Forty, false, "أربعون", "أَرْبَعُون", 0},
    {M::Fifty, false, "خمسون", "خَمْسُون", 0},
    {M::Sixty, false, "ستون", "[[sitt'u:n]]", 0},
    {M::Seventy, false, "سبعون", "سَبْعُون", 0},
    {M::Eighty, false, "ثمانون", "ثَمَانُون", 0},
    {M::Ninety, false, "تسعون", "تِسْعُون", 0},
    {M::OneHundred, false, "مئة", "[[m'i?a]]", 0},
    {M::TwoHundred, false, "مئتان", "مِئَتَان", 0},
    {M::ThreeHundred, false, "ثلاثمئة", "[[T,ala:Tum'i?a]]", 0},
    {M::FourHundred, false, "أربعمئة", "[[?,aRbaAum'i?a]]", 0},
    {M::FiveHundred, false, "خمسمئة", "[[X,amsum'i?a]]", 0},
    {M::SixHundred, false, "ستمئة", "[[s,ittum'i?a]]", 0},
    {M::SevenHundred, false, "سبعمئة", "[[s,abAum'i?a]]", 0},
    {M::EightHundred, false, "ثمانمئة", "[[T,ama:nim'i?a]]", 0},
    {M::NineHundred, false, "تسعمئة", "[[t,isAum'i?a]]", 0},
    {M::TwoHundredBefore, false, "مئتا", "مِئَتَا", 0},
    {M::Thousand, false, "ألف", "أَلْف", 0},
    {M::TwoThousand, false, "ألفان", "أَلْفَان", 0},
    {M::Thousands, false, "آلاف", "آلَاف", 0},
    {M::ThousandAfterCount, false, "ألفا", "أَلْفَا", 0},
    {M::Million, false, "مليون", "مِلْيُون", 0},
    {M::TwoMillion, false, "مليونان", "مِلْيُونَان", 0},
    {M::Millions, false, "ملايين", "[[mal'a:ji:n]]", 0},
    {M::MillionAfterCount, false, "مليونا", "مِلْيُونَا", 0},
    {M::TimesTenToThe, false, "ضرب عشرة أس", "ضَرْبُ عَشَرَةٍ أُسّ", 0},
    {M::Empty, false, "فارغة", "[[fa:R'iQa]]", 0},

    // With و before them, said as one word: whatever can follow "and".
    {M::One, true, "و واحد", "[[waw'a:Hid]]", 0},
    {M::Two, true, "و اثنان", "[[waTn'a:n]]", 0},
    {M::Three, true, "و ثلاثة", "[[waTal'a:Ta]]", 0},
    {M::Four, true, "و أربعة", "[[wa?aRb'aAa]]", 0},
    {M::Five, true, "و خمسة", "[[waX'amsa]]", 0},
    {M::Six, true, "و ستة", "[[was'itta]]", 0},
    {M::Seven, true, "و سبعة", "[[was'abAa]]", 0},
    {M::Eight, true, "و ثمانية", "[[waT,ama:n'ija]]", 0},
    {M::Nine, true, "و تسعة", "[[wat'isAa]]", 0},
    {M::Ten, true, "و عشرة", "[[waAaS'aRa]]", 0},
    {M::Eleven, true, "و أحد عشر", "وَأَحَدَ عَشَرْ", 0},
    {M::Twelve, true, "و اثنا عشر", "[[waTn'a: A'aSaR]]", 0},
    {M::Thirteen, true, "و ثلاثة عشر", "وَثَلَاثَةَ عَشَرْ", 0},
    {M::Fourteen, true, "و أربعة عشر", "وَأَرْبَعَةَ عَشَرْ", 0},
    {M::Fifteen, true, "و خمسة عشر", "وَخَمْسَةَ عَشَرْ", 0},
    {M::Sixteen, true, "و ستة عشر", "[[wasit:t,a A'aSaR]]", 0},
    {M::Seventeen, true, "و سبعة عشر", "وَسَبْعَةَ عَشَرْ", 0},
    {M::Eighteen, true, "و ثمانية عشر", "[[waT,ama:n'ijat,a A'aSaR]]", 0},
    {M::Nineteen, true, "و تسعة عشر", "وَتِسْعَةَ عَشَرْ", 0},
    {M::Twenty, true, "و عشرون", "[[waA'iSRu:n]]", 0},
    {M::Thirty, true, "و ثلاثون", "وَثَلَاثُون", 0},
    {M::Forty, true, "و أربعون", "وَأَرْبَعُون", 0},
    {M::Fifty, true, "و خمسون", "[[waX'amsu:n]]", 0},
    {M::Sixty, true, "و ستون", "[[wasitt'u:n]]", 0},
    {M::Seventy, true, "و سبعون", "[[wasabA'u:n]]", 0},
    {M::Eighty, true, "و ثمانون", "وَثَمَانُون", 0},
    {M::Ninety, true, "و تسعون", "[[wat'isAu:n]]", 0},
    {M::OneHundred, true, "و مئة", "[[wam'i?a]]", 0},
    {M::TwoHundred, true, "و مئتان", "وَمِئَتَان", 0},
    {M::ThreeHundred, true, "و ثلاثمئة", "[[waT,ala:Tum'i?a]]", 0},
    {M::FourHundred, true, "و أربعمئة", "[[wa?,aRbaAum'i?a]]", 0},
    {M::FiveHundred, true, "و خمسمئة", "[[waX,amsum'i?a]]", 0},
    {M::SixHundred, true, "و ستمئة", "[[was,ittum'i?a]]", 0},
    {M::SevenHundred, true, "و سبعمئة", "[[was,abAum'i?a]]", 0},
    {M::EightHundred, true, "و ثمانمئة", "[[waT,ama:nim'i?a]]", 0},
    {M::NineHundred, true, "و تسعمئة", "[[wat,isAum'i?a]]", 0},
    {M::TwoHundredBefore, true, "و مئتا", "وَمِئَتَا", 0},
    {M::Thousand, true, "و ألف", "[[wa?'alf]]", 0},
    {M::TwoThousand, true, "و ألفان", "[[wa?'alfa:n]]", 0},
    {M::Million, true, "و مليون", "[[wam'ilju:n]]", 0},
    {M::TwoMillion, true, "و مليونان", "وَمِلْيُونَان", 0},
};

// English: its keys' words are clips 57 to 70 (KeyClip), the rest its own.
constexpr Entry kEnglishEntries[] = {
    {M::Zero, false, "zero", "zero", KeyClip(Voice::English, 10)},
    {M::One, false, "one", "one", KeyClip(Voice::English, 1)},
    {M::Two, false, "two", "two", KeyClip(Voice::English, 2)},
    {M::Three, false, "three", "three", KeyClip(Voice::English, 3)},
    {M::Four, false, "four", "four", KeyClip(Voice::English, 4)},
    {M::Five, false, "five", "five", KeyClip(Voice::English, 5)},
    {M::Six, false, "six", "six", KeyClip(Voice::English, 6)},
    {M::Seven, false, "seven", "seven", KeyClip(Voice::English, 7)},
    {M::Eight, false, "eight", "eight", KeyClip(Voice::English, 8)},
    {M::Nine, false, "nine", "nine", KeyClip(Voice::English, 9)},
    {M::Plus, false, "plus", "plus", KeyClip(Voice::English, 11)},
    {M::Minus, false, "minus", "minus", KeyClip(Voice::English, 12)},
    {M::Times, false, "times", "times", KeyClip(Voice::English, 13)},
    {M::DividedBy, false, "divided by", "divided by", KeyClip(Voice::English, 14)},
    // The sign is the same word as the operator, and the same clips.
    {M::MinusSign, false, "minus", "minus", KeyClip(Voice::English, 12)},

    {M::Ten, false, "ten", "ten", 0},
    {M::Eleven, false, "eleven", "eleven", 0},
    {M::Twelve, false, "twelve", "twelve", 0},
    // The teens stressed on "-teen", as said apart from the tens at speed
    // (espeak-ng stresses their first syllable, as in thirty).
    {M::Thirteen, false, "thirteen", "[[T,3:t'i:n]]", 0},
    {M::Fourteen, false, "fourteen", "[[f,o@t'i:n]]", 0},
    {M::Fifteen, false, "fifteen", "[[f,Ift'i:n]]", 0},
    {M::Sixteen, false, "sixteen", "[[s,Ikst'i:n]]", 0},
    {M::Seventeen, false, "seventeen", "[[s,Ev@nt'i:n]]", 0},
    {M::Eighteen, false, "eighteen", "[[,eIt'i:n]]", 0},
    {M::Nineteen, false, "nineteen", "[[n,aInt'i:n]]", 0},
    {M::Twenty, false, "twenty", "twenty", 0},
    {M::Thirty, false, "thirty", "thirty", 0},
    {M::Forty, false, "forty", "forty", 0},
    {M::Fifty, false, "fifty", "fifty", 0},
    {M::Sixty, false, "sixty", "sixty", 0},
    {M::Seventy, false, "seventy", "seventy", 0},
    {M::Eighty, false, "eighty", "eighty", 0},
    {M::Ninety, false, "ninety", "ninety", 0},
    {M::Hundred, false, "hundred", "hundred", 0},
    {M::Thousand, false, "thousand", "thousand", 0},
    {M::Million, false, "million", "million", 0},
    {M::Point, false, "point", "point", 0},
    {M::ExponentMark, false, "exponent", "exponent", 0},
    {M::TimesTenToThe, false, "times ten to the power of", "times ten to the power of", 0},
    {M::Empty, false, "empty", "empty", 0},
    {M::Error, false, "error", "error", 0},
};

// The English keys and greeting, mirrors of clips 1 to 16.
constexpr std::string_view kEnglishKeySources[] = {
    "one",   "two",        "three",  "four",
    "five",  "six",        "seven",  "eight",
    "nine",  "zero",       "plus",   "minus",
    "times", "divided by", "equals", "Welcome to the talking calculator. Press the keys, and listen to my voice.",
};
// The list goes by position: entry 0, "one", is clip 57 and entry 15, the greeting, is clip 72. An
// entry missing or added would shift the texts of those after it.
static_assert(std::size(kEnglishKeySources) == kGreetingClip);

// The English key words' faster clips: two for each of clips 57 to 70, from
// kFirstWordClip; then each voice's own words, three clips each, in table
// order, Arabic first.
constexpr ClipId kEnglishKeyWords = KeyClip(Voice::English, 14) - kFirstEnglishKeyClip + 1;
// 14 key words with two faster clips each take 28 numbers, so the first own word begins at
// kFirstWordClip + 28.
constexpr ClipId kFirstOwnClip = kFirstWordClip + 2 * kEnglishKeyWords;

// Counts the rows that need clips of their own. The numbering of the English words and the check
// of kClipCount both rest on it, so it must test `carried` just as Assign does.
constexpr std::size_t OwnWords(std::span<const Entry> entries) {
  std::size_t n = 0;
  for (const Entry& e : entries) n += e.carried == 0 ? 1 : 0;
  return n;
}

// Gives every row its three clips, in the order Normal, Fast, Fastest. Own words take consecutive
// numbers from `firstOwn` in row order, so inserting, removing or moving such a row renumbers the
// own words after it, and a change in the Arabic count moves all the English ones too.
template <std::size_t N>
constexpr std::array<Word, N> Assign(const Entry (&entries)[N], ClipId firstOwn) {
  std::array<Word, N> words{};
  ClipId next = firstOwn;
  for (std::size_t i = 0; i < N; ++i) {
    const Entry& e = entries[i];
    Word& w = words[i];
    w.meaning = e.meaning;
    w.joined = e.joined;
    w.spelled = e.spelled;
    w.source = e.source;
    if (e.carried == 0) {
      w.clips = {next, next + 1, next + 2};
      next += 3;
    } else if (e.carried >= kFirstEnglishKeyClip) {
      // The faster clips of an English key word lie in pairs, in the order of the keys. "two" is
      // clip 58, so its pair starts at kFirstWordClip + 2 * (58 - 57), that is kFirstWordClip + 2
      // and + 3.
      const ClipId paced = kFirstWordClip + 2 * (e.carried - kFirstEnglishKeyClip);
      w.clips = {e.carried, paced, paced + 1};
    } else {
      // An Arabic word carried from clips 1 to 20: its faster clips are numbered by PacedClip, and
      // `next` does not move.
      w.clips = {e.carried, PacedClip(e.carried, Pace::Fast), PacedClip(e.carried, Pace::Fastest)};
    }
  }
  return words;
}

// 79 Arabic rows have clips of their own, 38 without و and 41 with it, so the English own words
// start 237 clips after kFirstOwnClip.
constexpr ClipId kFirstEnglishOwnClip = kFirstOwnClip + 3 * static_cast<ClipId>(OwnWords(kArabicEntries));
constexpr auto kArabic = Assign(kArabicEntries, kFirstOwnClip);
constexpr auto kEnglish = Assign(kEnglishEntries, kFirstEnglishOwnClip);
// The 26 English own words take the last 78 numbers. A new row with `carried` 0 in either table
// therefore needs kClipCount raised by three.
static_assert(kFirstEnglishOwnClip + 3 * static_cast<ClipId>(OwnWords(kEnglishEntries)) - 1 == kClipCount,
              "kClipCount counts every clip of both voices");

// Every word of each table has a meaning of its own (or is its joined form).
template <std::size_t N>
constexpr bool Distinct(const std::array<Word, N>& words) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (words[i].meaning == words[j].meaning && words[i].joined == words[j].joined) return false;
    }
  }
  return true;
}
// FindWord returns the first match, so a second row with the same meaning and `joined` could never
// be said, though it would still use up clip numbers.
static_assert(Distinct(kArabic) && Distinct(kEnglish));

// Both ends count: clip 57 is element 0 and clip kClipCount the last, so a clip's element is its
// number less 57.
constexpr std::size_t kSourceCount = kClipCount - kFirstEnglishKeyClip + 1;

// Filled in three passes: every element gets its clip number, then the 16 key texts go in, then
// the words of both tables. An element that no pass reaches keeps an empty source, which the
// assertion below looks for.
constexpr std::array<ClipSource, kSourceCount> kSources = [] {
  std::array<ClipSource, kSourceCount> sources{};
  for (ClipId id = kFirstEnglishKeyClip; id <= kClipCount; ++id) {
    sources[static_cast<std::size_t>(id - kFirstEnglishKeyClip)].clip = id;
  }
  for (std::size_t k = 0; k < std::size(kEnglishKeySources); ++k) {
    // "equals" and the greeting have no row in the English word table, so their sources come from
    // this list alone.
    sources[k] = {kFirstEnglishKeyClip + static_cast<ClipId>(k), Voice::English, Pace::Normal, kEnglishKeySources[k],
                  true};
  }
  auto put = [&](const Word& w, Voice voice) {
    // `p` serves both as the place in `clips` and as the pace, so Pace's values must be 0, 1 and 2
    // in the order Assign uses.
    for (std::size_t p = 0; p < 3; ++p) {
      const ClipId id = w.clips[p];
      // Without this, an Arabic clip from 1 to 20 would give an element before the start of the
      // array, and an English key's entry would be overwritten as a word's.
      if (id < kFirstWordClip) continue;  // a key's clip, or one carried before
      // The English minus sign and minus operator share their clips, so the same elements are
      // written twice, with equal contents.
      sources[static_cast<std::size_t>(id - kFirstEnglishKeyClip)] = {id, voice, static_cast<Pace>(p), w.source, false};
    }
  };
  for (const Word& w : kArabic) put(w, Voice::Arabic);
  for (const Word& w : kEnglish) put(w, Voice::English);
  return sources;
}();
static_assert(
    [] {
      for (const ClipSource& s : kSources) {
        if (s.source.empty()) return false;
      }
      return true;
    }(),
    "every clip from 57 on has what makes it");

}  // namespace

// Any voice other than Arabic gets the English table.
std::span<const Word> WordsOf(Voice voice) {
  if (voice == Voice::Arabic) return kArabic;
  return kEnglish;
}

// Null when the voice has no such row: no English word has a joined form, and Arabic has no
// Hundred, since each of its hundreds is a word of its own.
const Word* FindWord(Voice voice, Meaning meaning, bool joined) {
  for (const Word& w : WordsOf(voice)) {
    if (w.meaning == meaning && w.joined == joined) return &w;
  }
  return nullptr;
}

// The reference is to a constant table that lasts as long as the program, so the readout can keep
// pointers to words. The grammars must ask only for rows that exist: Arabic has no joined
// Thousands, for one, because a count always comes before it and takes the و.
const Word& WordOf(Voice voice, Meaning meaning, bool joined) {
  const Word* w = FindWord(voice, meaning, joined);
  if (w == nullptr) throw std::logic_error("the voice has no such word");
  return *w;
}

// In clip order, starting with clip 57; the view stays valid for the whole run.
std::span<const ClipSource> ClipSources() { return kSources; }

// The quicker the pace, the shorter the gap: 60, 40, then 20 ms.
int WordGapMs(Pace pace) {
  switch (pace) {
    case Pace::Fast:
      return 40;
    case Pace::Fastest:
      return 20;
    // Normal leaves the switch for the 60 below, as would a value outside the three.
    case Pace::Normal:
      break;
  }
  return 60;
}

}  // namespace nimbrel::speech

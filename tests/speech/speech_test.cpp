// The own voice's words: each voice's number grammar at the boundaries where
// readings break, whole display texts as a number and digit by digit, and
// the clips that say them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "speech/readout.h"

namespace nimbrel::speech {
namespace {

struct NumberRow {
  long number;
  const char* arabic;
  const char* english;
};

class NumberWordsTable : public ::testing::TestWithParam<NumberRow> {};

// Hands the value straight to the number grammar, with no display text to parse, so a failure here
// is in the grammar and not in the splitting of a display.
TEST_P(NumberWordsTable, SaysTheNumber) {
  const NumberRow& row = GetParam();
  EXPECT_EQ(Spelled(NumberWords(Voice::Arabic, row.number)), row.arabic);
  EXPECT_EQ(Spelled(NumberWords(Voice::English, row.number)), row.english);
}

// The Arabic rows pin where the form changes. Units come before tens (21). The word for thousand
// is dual at 2000, plural from 3000 to 10000, and takes another ending from 11000. After a
// hundred, 101000 and 102000 repeat the thousand as a word of its own, while 103000 joins the
// three to the hundred and says thousand once. 200000 and 202000 use the shortened two hundred.
// Millions follow the same pattern. English rows never put "and" after the hundred.
const NumberRow kNumberRows[] = {
    {0, "صفر", "zero"},
    {7, "سبعة", "seven"},
    {10, "عشرة", "ten"},
    {11, "أحد عشر", "eleven"},
    {12, "اثنا عشر", "twelve"},
    {15, "خمسة عشر", "fifteen"},
    {20, "عشرون", "twenty"},
    {21, "واحد و عشرون", "twenty one"},
    {99, "تسعة و تسعون", "ninety nine"},
    {100, "مئة", "one hundred"},
    {101, "مئة و واحد", "one hundred one"},
    {200, "مئتان", "two hundred"},
    {215, "مئتان و خمسة عشر", "two hundred fifteen"},
    {246, "مئتان و ستة و أربعون", "two hundred forty six"},
    {1000, "ألف", "one thousand"},
    {1001, "ألف و واحد", "one thousand one"},
    {2000, "ألفان", "two thousand"},
    {3000, "ثلاثة آلاف", "three thousand"},
    {10000, "عشرة آلاف", "ten thousand"},
    {11000, "أحد عشر ألفا", "eleven thousand"},
    {99000, "تسعة و تسعون ألفا", "ninety nine thousand"},
    {100000, "مئة ألف", "one hundred thousand"},
    {101000, "مئة ألف و ألف", "one hundred one thousand"},
    {102000, "مئة ألف و ألفان", "one hundred two thousand"},
    {103000, "مئة و ثلاثة آلاف", "one hundred three thousand"},
    {111000, "مئة و أحد عشر ألفا", "one hundred eleven thousand"},
    {200000, "مئتا ألف", "two hundred thousand"},
    {202000, "مئتا ألف و ألفان", "two hundred two thousand"},
    {300000, "ثلاثمئة ألف", "three hundred thousand"},
    {1000000, "مليون", "one million"},
    {1200000, "مليون و مئتا ألف", "one million two hundred thousand"},
    {2000000, "مليونان", "two million"},
    {3000000, "ثلاثة ملايين", "three million"},
    {11000000, "أحد عشر مليونا", "eleven million"},
    {100000000, "مئة مليون", "one hundred million"},
    {101000000, "مئة مليون و مليون", "one hundred one million"},
    {246913578, "مئتان و ستة و أربعون مليونا و تسعمئة و ثلاثة عشر ألفا و خمسمئة و ثمانية و سبعون",
     "two hundred forty six million nine hundred thirteen thousand five hundred seventy eight"},
    {999999999, "تسعمئة و تسعة و تسعون مليونا و تسعمئة و تسعة و تسعون ألفا و تسعمئة و تسعة و تسعون",
     "nine hundred ninety nine million nine hundred ninety nine thousand nine hundred ninety nine"},
};

// The number becomes the test's name, so a number may appear in only one row, and a negative one
// would not do, since gtest names take no minus sign.
INSTANTIATE_TEST_SUITE_P(Rows, NumberWordsTable, ::testing::ValuesIn(kNumberRows),
                         [](const auto& info) { return std::to_string(info.param.number); });

// One display text with the reading expected from each voice; name only labels the test.
struct DisplayRow {
  const char* name;
  const char* display;
  Numbers numbers;
  const char* arabic;
  const char* english;
};

class ReadoutTable : public ::testing::TestWithParam<DisplayRow> {};

TEST_P(ReadoutTable, SaysTheDisplay) {
  const DisplayRow& row = GetParam();
  EXPECT_EQ(Spelled(ReadoutWords(row.display, Voice::Arabic, row.numbers)), row.arabic);
  EXPECT_EQ(Spelled(ReadoutWords(row.display, Voice::English, row.numbers)), row.english);
}

// In Words mode just the part before the separator and the exponent are read as whole numbers. The
// decimals go digit by digit: 3.14 ends in "one four", while E14 ends in "fourteen". Point and
// comma sound the same, and a trailing separator is still spoken. In Digits mode the exponent mark
// is a single word instead of "times ten to the power of". An empty display says so in both modes.
const DisplayRow kDisplayRows[] = {
    {"empty", "", Numbers::Words, "فارغة", "empty"},
    {"decimal", "3.14", Numbers::Words, "ثلاثة فاصلة واحد أربعة", "three point one four"},
    {"zero_after_point", "3.014", Numbers::Words, "ثلاثة فاصلة صفر واحد أربعة", "three point zero one four"},
    {"comma", "0,5", Numbers::Words, "صفر فاصلة خمسة", "zero point five"},
    {"trailing_separator", "12.", Numbers::Words, "اثنا عشر فاصلة", "twelve point"},
    {"negative", "-15", Numbers::Words, "سالب خمسة عشر", "minus fifteen"},
    {"negative_decimal", "-411522.3", Numbers::Words,
     "سالب أربعمئة و أحد عشر ألفا و خمسمئة و اثنان و عشرون فاصلة ثلاثة",
     "minus four hundred eleven thousand five hundred twenty two point three"},
    {"positive_exponent", "1E9", Numbers::Words, "واحد ضرب عشرة أس تسعة", "one times ten to the power of nine"},
    {"negative_exponent", "-1.235E-50", Numbers::Words, "سالب واحد فاصلة اثنان ثلاثة خمسة ضرب عشرة أس سالب خمسون",
     "minus one point two three five times ten to the power of minus fifty"},
    {"teen_exponent", "1.2346E14", Numbers::Words, "واحد فاصلة اثنان ثلاثة أربعة ستة ضرب عشرة أس أربعة عشر",
     "one point two three four six times ten to the power of fourteen"},
    {"exponent_typed_on", "1E1600000", Numbers::Words, "واحد ضرب عشرة أس مليون و ستمئة ألف",
     "one times ten to the power of one million six hundred thousand"},
    {"digits", "246913578", Numbers::Digits, "اثنان أربعة ستة تسعة واحد ثلاثة خمسة سبعة ثمانية",
     "two four six nine one three five seven eight"},
    {"digits_signs", "-1.5E-7", Numbers::Digits, "سالب واحد فاصلة خمسة أس سالب سبعة",
     "minus one point five exponent minus seven"},
    {"digits_empty", "", Numbers::Digits, "فارغة", "empty"},
};

// Names must be unique and hold only letters, digits and underscores, or gtest rejects them.
INSTANTIATE_TEST_SUITE_P(Rows, ReadoutTable, ::testing::ValuesIn(kDisplayRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Digit by digit in Arabic is the readout as it has always sounded, clip for
// clip: the keys' digits, then the separator, minus sign and exponent mark.
TEST(ReadoutClips, DigitByDigitKeepsTheCarriedClips) {
  // One clip per character, in order: 18 is the minus sign, for the number and again for the
  // exponent, 17 the separator and 19 the exponent mark. Digits play the clip of their own number.
  EXPECT_EQ(ClipsOf(ReadoutWords("-1.5E-7", Voice::Arabic, Numbers::Digits), Pace::Normal),
            (std::vector<ClipId>{18, 1, 17, 5, 19, 18, 7}));
  // The expected ids come from PacedClip, so the test holds wherever the faster clips are
  // numbered.
  EXPECT_EQ(ClipsOf(ReadoutWords("15", Voice::Arabic, Numbers::Digits), Pace::Fastest),
            (std::vector<ClipId>{PacedClip(1, Pace::Fastest), PacedClip(5, Pace::Fastest)}));
}

// A teen is one clip, and a word after و is one clip with it.
TEST(ReadoutClips, TeensAndJoinedWordsAreOneClipEach) {
  const auto fifteen = ClipsOf(ReadoutWords("15", Voice::Arabic, Numbers::Words), Pace::Normal);
  ASSERT_EQ(fifteen.size(), 1U);
  // The single clip must be a word clip, not one of the key clips that reading 15 digit by digit
  // would use.
  EXPECT_GE(fifteen[0], kFirstWordClip);
  // Arabic needs ten clips: two hundred, and-six, and-forty, million, and-nine-hundred,
  // and-thirteen, thousand, and-five-hundred, and-eight, and-seventy. A separate clip for each
  // "and" would make it seventeen.
  EXPECT_EQ(ClipsOf(ReadoutWords("246913578", Voice::Arabic, Numbers::Words), Pace::Fastest).size(), 10U);
  // English has no joined words and says "hundred" as a clip of its own three times, which brings
  // it to thirteen.
  EXPECT_EQ(ClipsOf(ReadoutWords("246913578", Voice::English, Numbers::Words), Pace::Fastest).size(), 13U);
}

// Every clip of a voice belongs to it alone: no English word plays an Arabic
// clip, and the other way round.
TEST(Vocabulary, VoicesNeverShareAClip) {
  std::set<ClipId> arabic, english;
  // Everything in a word's clips goes into the set, not just the one for normal pace, so an
  // overlap at a faster pace fails too.
  for (const Word& w : WordsOf(Voice::Arabic)) arabic.insert(w.clips.begin(), w.clips.end());
  for (const Word& w : WordsOf(Voice::English)) english.insert(w.clips.begin(), w.clips.end());
  for (ClipId id : english) {
    EXPECT_EQ(arabic.count(id), 0U) << id;
    EXPECT_TRUE(IsClipId(id)) << id;
  }
  for (ClipId id : arabic) EXPECT_TRUE(IsClipId(id)) << id;
  // Key clips are checked crosswise only. A voice's words may reuse its own key clips, as the
  // Arabic digits do above, but not those of the other voice.
  for (ClipId key = 1; key <= kGreetingClip; ++key) {
    EXPECT_EQ(english.count(KeyClip(Voice::Arabic, key)), 0U) << key;
    EXPECT_EQ(arabic.count(KeyClip(Voice::English, key)), 0U) << key;
  }
}

// Each clip from 57 on is made once, from a text of its own voice.
TEST(Vocabulary, EveryNewClipHasOneSource) {
  std::set<ClipId> seen;
  for (const ClipSource& s : ClipSources()) {
    // insert reports false in second when the id is already there, which is how a clip listed
    // twice shows up.
    EXPECT_TRUE(seen.insert(s.clip).second) << s.clip;
    EXPECT_FALSE(s.source.empty()) << s.clip;
    // The key flag has to agree with the numbering in both directions: set below kFirstWordClip,
    // clear from there on.
    EXPECT_EQ(s.key, s.clip < kFirstWordClip) << s.clip;
  }
  // Both ends of the range count, hence the + 1: ids 57 to 60 would be four clips. As duplicates
  // have failed above, a smaller total means that some clip has no source.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kClipCount - kFirstEnglishKeyClip + 1));
}

// What calc-say prints is plain: Arabic without vowel marks, English in lower
// case without hyphens.
TEST(Vocabulary, SpellingIsPlain) {
  for (const Word& w : WordsOf(Voice::Arabic)) {
    const std::string spelled(w.spelled);
    // Works on bytes, as each of these marks is two bytes in UTF-8: U+064B is D9 8B and U+0652 is
    // D9 92. The casts matter where char is signed, since 0xD9 would otherwise compare as -39 and
    // never match. Stopping one byte early keeps the look ahead inside the string.
    for (std::size_t i = 0; i + 1 < spelled.size(); ++i) {
      const auto lead = static_cast<unsigned char>(spelled[i]);
      const auto next = static_cast<unsigned char>(spelled[i + 1]);
      // U+064B to U+0652: the vowel marks, shadda and sukun.
      EXPECT_FALSE(lead == 0xD9 && next >= 0x8B && next <= 0x92) << spelled;
    }
    // Holds both ways: a joined word is spelled with the leading و and a space, and no other word
    // may start like that.
    EXPECT_EQ(spelled.starts_with("و "), w.joined) << spelled;
  }
  for (const Word& w : WordsOf(Voice::English)) {
    for (char c : w.spelled) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == ' ') << w.spelled;
  }
}

// The second argument is the decimal separator in use, so "12," passes with a comma while "1,5" is
// refused with a point. nullopt means the text can be shown, which includes the empty display;
// otherwise the result is the reason, word for word. Changing a message means changing it here
// too.
TEST(DisplayTexts, WhatTheDisplayCannotShowIsNamed) {
  EXPECT_EQ(NotADisplayText("", '.'), std::nullopt);
  EXPECT_EQ(NotADisplayText("-1.5E-7", '.'), std::nullopt);
  EXPECT_EQ(NotADisplayText("12,", ','), std::nullopt);
  EXPECT_EQ(NotADisplayText("1234567890", '.'), "more than nine characters");
  EXPECT_EQ(NotADisplayText("1,5", '.'), "',' is not shown by the display");
  EXPECT_EQ(NotADisplayText("E5", '.'), "E without a number before it");
  // A lone sign is refused although the empty text passes.
  EXPECT_EQ(NotADisplayText("-", '.'), "no digit and no separator");
  // Spaces are reported, not trimmed.
  EXPECT_EQ(NotADisplayText(" 5", '.'), "' ' is not shown by the display");
}

}  // namespace
}  // namespace nimbrel::speech

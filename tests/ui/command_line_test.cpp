// The command line's answers, read before Qt starts: which arguments start
// the calculator, which answer and end it, and what each one prints where.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "face/command_line.h"

namespace nimbrel::face {
namespace {

// Each value picks the block of checks the table test runs on a row. The first two share a block
// because a start is checked the same way with or without reading. The last three expect status 2
// and an empty output, and differ in the wording of the error.
enum class Answer { Start, StartReading, Version, Usage, Refused, UnknownPace, UnknownValue };

// Rows fill these members by position, so a row that sets a late one must spell out those before
// it: voice_english gives Normal and Words only to reach the voice.
struct ArgumentsRow {
  const char* name;
  std::vector<const char*> arguments;
  Answer answer;
  // For UnknownValue this is the whole rest of the message after "unknown value ", with quotes,
  // option and accepted values.
  std::string refused;       // the argument, or the pace, the error names
  // Start rows compare this too, as they do the two members below, so a row that leaves them out
  // still checks the defaults.
  Pace pace = Pace::Normal;  // StartReading's
  speech::Numbers numbers = speech::Numbers::Words;
  speech::Voice voice = speech::Voice::Arabic;
};

class CommandLineTable : public ::testing::TestWithParam<ArgumentsRow> {};

// The switch has no default and each case checks both texts, so an answer that also writes to the
// wrong stream fails its row.
TEST_P(CommandLineTable, AnswersEachArgumentOrNamesTheFirstUnknownOne) {
  const ArgumentsRow& row = GetParam();
  const CommandLineAnswer answer = ReadCommandLine(row.arguments);
  switch (row.answer) {
    case Answer::Start:
    case Answer::StartReading:
      EXPECT_TRUE(answer.start);
      // The right side is false for a Start row, so this also fails when reading is turned on
      // without being asked for.
      EXPECT_EQ(answer.readResults, row.answer == Answer::StartReading);
      EXPECT_EQ(answer.pace, row.pace);
      EXPECT_EQ(answer.numbers, row.numbers);
      EXPECT_EQ(answer.voice, row.voice);
      EXPECT_EQ(answer.output, "");
      EXPECT_EQ(answer.error, "");
      break;
    case Answer::Version:
      EXPECT_FALSE(answer.start);
      EXPECT_EQ(answer.status, 0);
      // The macro must expand to a string literal, because the newline is joined to it as an
      // adjacent literal.
      EXPECT_EQ(answer.output, NIMBREL_EXPECTED_VERSION "\n");
      EXPECT_EQ(answer.error, "");
      break;
    case Answer::Usage:
      EXPECT_FALSE(answer.start);
      EXPECT_EQ(answer.status, 0);
      // A search backwards from position 0 can match only at position 0, so this tests that the
      // text begins with the usage line; whatever follows is left to the checks below.
      EXPECT_EQ(answer.output.rfind("Usage: nimbrel [--read-results[=PACE]] [--numbers=WAY] [--voice=VOICE]\n", 0), 0u)
          << answer.output;
      // The newline and two spaces before the option and the space after it tie the match to the
      // option's own line in the list; the usage line above has no such match.
      EXPECT_NE(answer.output.find("\n  --read-results[=PACE] "), std::string::npos) << answer.output;
      EXPECT_NE(answer.output.find("\n  --numbers=WAY "), std::string::npos) << answer.output;
      EXPECT_NE(answer.output.find("\n  --voice=VOICE "), std::string::npos) << answer.output;
      EXPECT_NE(answer.output.find("P says what the calculator holds"), std::string::npos) << answer.output;
      EXPECT_NE(answer.output.find("\n  --help "), std::string::npos) << answer.output;
      EXPECT_NE(answer.output.find("\n  --version "), std::string::npos) << answer.output;
      EXPECT_EQ(answer.error, "");
      break;
    case Answer::Refused:
      EXPECT_FALSE(answer.start);
      EXPECT_EQ(answer.status, 2);
      EXPECT_EQ(answer.output, "");
      EXPECT_EQ(answer.error, "nimbrel: unknown argument '" + row.refused + "' (try --help)\n");
      break;
    case Answer::UnknownPace:
      EXPECT_FALSE(answer.start);
      EXPECT_EQ(answer.status, 2);
      EXPECT_EQ(answer.output, "");
      EXPECT_EQ(answer.error,
                "nimbrel: unknown pace '" + row.refused + "' for --read-results (normal, fast or fastest)\n");
      break;
    case Answer::UnknownValue:
      EXPECT_FALSE(answer.start);
      EXPECT_EQ(answer.status, 2);
      EXPECT_EQ(answer.output, "");
      // With the unknown_voice row this becomes: nimbrel: unknown value 'fr' for --voice (ar or
      // en), and a newline.
      EXPECT_EQ(answer.error, "nimbrel: unknown value " + row.refused + "\n");
      break;
  }
}

// The rows fix how arguments combine. A repeated option takes its last value, and a bare
// --read-results counts as Normal, so it undoes an earlier fast. Help beats the version in either
// order, but an unknown argument is refused even after --version or ahead of --help. Options match
// whole and in lower case.
const ArgumentsRow kArgumentsRows[] = {
    {"none", {}, Answer::Start, ""},
    {"read_results", {"--read-results"}, Answer::StartReading, ""},
    {"read_results_twice", {"--read-results", "--read-results"}, Answer::StartReading, ""},
    {"help_wins_over_reading", {"--read-results", "--help"}, Answer::Usage, ""},
    {"read_results_normal", {"--read-results=normal"}, Answer::StartReading, ""},
    {"read_results_fast", {"--read-results=fast"}, Answer::StartReading, "", Pace::Fast},
    {"read_results_fastest", {"--read-results=fastest"}, Answer::StartReading, "", Pace::Fastest},
    {"the_last_pace_wins", {"--read-results=fastest", "--read-results=fast"}, Answer::StartReading, "", Pace::Fast},
    {"alone_after_a_pace_is_normal", {"--read-results=fast", "--read-results"}, Answer::StartReading, ""},
    {"read_results_with_another_value", {"--read-results=yes"}, Answer::UnknownPace, "yes"},
    {"read_results_with_no_value", {"--read-results="}, Answer::UnknownPace, ""},
    {"a_pace_is_lower_case", {"--read-results=Fast"}, Answer::UnknownPace, "Fast"},
    {"help_wins_over_a_pace", {"--read-results=fast", "--help"}, Answer::Usage, ""},
    {"read_results_with_a_suffix", {"--read-resultsx"}, Answer::Refused, "--read-resultsx"},
    {"numbers_digits", {"--numbers=digits"}, Answer::Start, "", Pace::Normal, speech::Numbers::Digits},
    {"numbers_words", {"--numbers=digits", "--numbers=words"}, Answer::Start, ""},
    {"voice_english", {"--voice=en"}, Answer::Start, "", Pace::Normal, speech::Numbers::Words, speech::Voice::English},
    {"all_three",
     {"--voice=en", "--read-results=fastest", "--numbers=digits"},
     Answer::StartReading,
     "",
     Pace::Fastest,
     speech::Numbers::Digits,
     speech::Voice::English},
    {"voice_arabic_after_english", {"--voice=en", "--voice=ar"}, Answer::Start, ""},
    {"unknown_voice", {"--voice=fr"}, Answer::UnknownValue, "'fr' for --voice (ar or en)"},
    {"voice_without_value", {"--voice="}, Answer::UnknownValue, "'' for --voice (ar or en)"},
    {"unknown_numbers", {"--numbers=roman"}, Answer::UnknownValue, "'roman' for --numbers (words or digits)"},
    {"voice_without_equals", {"--voice", "en"}, Answer::Refused, "--voice"},
    {"version", {"--version"}, Answer::Version, ""},
    {"version_twice", {"--version", "--version"}, Answer::Version, ""},
    {"help", {"--help"}, Answer::Usage, ""},
    {"help_wins_after_version", {"--version", "--help"}, Answer::Usage, ""},
    {"help_wins_before_version", {"--help", "--version"}, Answer::Usage, ""},
    {"unknown_option", {"--foo"}, Answer::Refused, "--foo"},
    {"unknown_after_version", {"--version", "--foo"}, Answer::Refused, "--foo"},
    {"unknown_before_help", {"--bar", "--help"}, Answer::Refused, "--bar"},
    {"first_of_two_unknown", {"--foo", "--bar"}, Answer::Refused, "--foo"},
    {"empty", {""}, Answer::Refused, ""},
    {"short_help", {"-h"}, Answer::Refused, "-h"},
    {"short_version", {"-V"}, Answer::Refused, "-V"},
    {"capitalised", {"--Version"}, Answer::Refused, "--Version"},
    {"with_a_value", {"--version=1"}, Answer::Refused, "--version=1"},
    {"without_dashes", {"version"}, Answer::Refused, "version"},
    {"end_of_options", {"--"}, Answer::Refused, "--"},
    {"a_file", {"sums.txt"}, Answer::Refused, "sums.txt"},
};

// The row's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTable, ::testing::ValuesIn(kArgumentsRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs a stream open for both writing and reading, as tmpfile gives. The rewind goes back to the
// start and is also what C requires between writing a stream and reading it.
std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  // The character stays an int until it has been compared, so a byte of 255 is not taken for EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(GiveAnswer, WritesEachTextToItsStreamAndGivesTheStatus) {
  std::FILE* output = std::tmpfile();
  std::FILE* error = std::tmpfile();
  ASSERT_TRUE(output && error);
  // No row of the table expects text on both streams at once, so this answer is made by hand; two
  // different texts show that neither lands on the other's stream.
  EXPECT_EQ(GiveAnswer({false, 2, "out\n", "err\n"}, output, error), 2);
  EXPECT_EQ(ReadBack(output), "out\n");
  EXPECT_EQ(ReadBack(error), "err\n");
  std::fclose(output);
  std::fclose(error);
}

// The version printed to a full disk is a failure, not status 0.
TEST(GiveAnswer, FailsWhenTheOutputCannotBeWritten) {
  // On Linux this device opens normally and fails each write with "no space left". A short text
  // can sit in the stream's buffer without an error, so the failure shows only once the buffer is
  // flushed, which has to happen before GiveAnswer returns.
  std::FILE* full = std::fopen("/dev/full", "w");
  std::FILE* error = std::tmpfile();
  ASSERT_TRUE(full && error);
  // The answer itself carries status 0, as the version rows check, so the 1 can come only from the
  // failed write.
  EXPECT_EQ(GiveAnswer(ReadCommandLine(std::vector<const char*>{"--version"}), full, error), 1);
  EXPECT_EQ(ReadBack(error), "nimbrel: cannot write the output: No space left on device\n");
  std::fclose(full);
  std::fclose(error);
}

}  // namespace
}  // namespace nimbrel::face

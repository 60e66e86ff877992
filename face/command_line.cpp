/*
 * Turns the program's arguments into a CommandLineAnswer, then writes that answer out and yields
 * the exit status. ReadCommandLine scans from left to right, looks option values up in small name
 * tables and prints nothing itself: help, version and error texts travel in the answer to
 * GiveAnswer. The first unknown argument or value ends the scan with status 2, even after --help.
 * Settings gather in locals and reach the answer only when the whole line was accepted and asked
 * for neither help nor version.
 */
#include "face/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include "face/rules.h"
#include "face/version.h"

namespace nimbrel::face {

namespace {

constexpr std::string_view kUsage =
    "Usage: nimbrel [--read-results[=PACE]] [--numbers=WAY] [--voice=VOICE]\n"
    "               [--help | --version]\n"
    "A talking desktop calculator: click its painted keys or type them.\n"
    "\n"
    "  --read-results[=PACE]  read each result aloud after the equals key, at\n"
    "                         PACE: normal (the default), fast or fastest\n"
    "  --numbers=WAY          read numbers out as a number (words, the default)\n"
    "                         or digit by digit (digits)\n"
    "  --voice=VOICE          the calculator's own voice, for the keys and the\n"
    "                         results: ar (Arabic, the default) or en (English)\n"
    "  --help                 print this text and exit\n"
    "  --version              print the program's version and exit\n"
    "\n"
    "Keys: 0-9 + - * / (x for times); = or Enter is equals; Escape or Delete\n"
    "clears; R reads the display aloud; P says what the calculator holds (the\n"
    "pending number and operator, then the display); Tab moves among the keys\n"
    "and Space presses the one in focus; Ctrl+C copies the display, Ctrl+V\n"
    "types the clipboard's keys; the Menu key or Shift+F10 opens the menu.\n"
    "A screen reader is told each result, and what R and P say.\n";

// The accepted names are written out again in kUsage and in the error texts below, so a new row
// here needs those changed too. The same holds for kNumbers and kVoices.
constexpr struct {
  std::string_view name;
  Pace pace;
} kPaces[] = {{"normal", Pace::Normal}, {"fast", Pace::Fast}, {"fastest", Pace::Fastest}};

constexpr struct {
  std::string_view name;
  speech::Numbers numbers;
} kNumbers[] = {{"words", speech::Numbers::Words}, {"digits", speech::Numbers::Digits}};

constexpr struct {
  std::string_view name;
  speech::Voice voice;
} kVoices[] = {{"ar", speech::Voice::Arabic}, {"en", speech::Voice::English}};

// The "=" belongs to the option: "--numbers" alone is an unknown argument, while "--numbers=" is
// an unknown value ''.
constexpr std::string_view kNumbersOption = "--numbers=";
constexpr std::string_view kVoiceOption = "--voice=";

// The setting `value` names among `known`, or nothing.
template <typename Table>
const auto* Named(const Table& known, std::string_view value) {
  // Whole names only, case included. The pointer returned stays valid because the tables have
  // static storage.
  const auto found = std::find_if(std::begin(known), std::end(known), [&](const auto& k) { return k.name == value; });
  return found == std::end(known) ? nullptr : &*found;
}

// `option` must end in "=", which is cut off for the message: "--voice=fr" gives "unknown value
// 'fr' for --voice (ar or en)".
CommandLineAnswer UnknownValue(std::string_view value, std::string_view option, std::string_view known) {
  return {false, 2, "",
          "nimbrel: unknown value '" + std::string(value) + "' for " +
              std::string(option.substr(0, option.size() - 1)) + " (" + std::string(known) + ")\n"};
}

}  // namespace

CommandLineAnswer ReadCommandLine(std::span<const char* const> arguments) {
  bool help = false;
  bool version = false;
  bool readResults = false;
  Pace pace = Pace::Normal;
  speech::Numbers numbers = speech::Numbers::Words;
  speech::Voice voice = speech::Voice::Arabic;
  for (const char* argument : arguments) {
    // A string_view cannot be built from a null pointer, so null becomes an empty text, which ends
    // as an unknown argument.
    const std::string_view text = argument ? argument : "";
    if (text == "--help") {
      help = true;
    } else if (text == "--version") {
      version = true;
    } else if (text == kReadResultsOption) {
      readResults = true;
      // The last option wins: a bare one after "--read-results=fast" puts the pace back to normal.
      pace = Pace::Normal;
    } else if (text.starts_with(kReadResultsOption) && text[kReadResultsOption.size()] == '=') {
      // The exact match was tried first, so the text is longer than the option here and reading
      // the character after it stays in range.
      const std::string_view name = text.substr(kReadResultsOption.size() + 1);
      const auto known =
          std::find_if(std::begin(kPaces), std::end(kPaces), [&](const auto& p) { return p.name == name; });
      if (known == std::end(kPaces)) {
        return {false, 2, "",
                "nimbrel: unknown pace '" + std::string(name) + "' for " + std::string(kReadResultsOption) +
                    " (normal, fast or fastest)\n"};
      }
      readResults = true;
      pace = known->pace;
    } else if (text.starts_with(kNumbersOption)) {
      const auto* known = Named(kNumbers, text.substr(kNumbersOption.size()));
      if (!known) return UnknownValue(text.substr(kNumbersOption.size()), kNumbersOption, "words or digits");
      numbers = known->numbers;
    } else if (text.starts_with(kVoiceOption)) {
      const auto* known = Named(kVoices, text.substr(kVoiceOption.size()));
      if (!known) return UnknownValue(text.substr(kVoiceOption.size()), kVoiceOption, "ar or en");
      voice = known->voice;
    } else {
      return {false, 2, "", "nimbrel: unknown argument '" + std::string(text) + "' (try --help)\n"};
    }
  }
  // Help wins over version, whichever came first.
  if (help) return {false, 0, std::string(kUsage), ""};
  if (version) return {false, 0, std::string(kWindowText) + "\n", ""};
  CommandLineAnswer answer;
  answer.readResults = readResults;
  answer.pace = pace;
  answer.numbers = numbers;
  answer.voice = voice;
  return answer;
}

int GiveAnswer(const CommandLineAnswer& answer, std::FILE* output, std::FILE* error) {
  std::fputs(answer.error.c_str(), error);
  std::fputs(answer.output.c_str(), output);
  // A full disk or a closed descriptor shows only once the text is flushed.
  if (std::fflush(output) != 0 || std::ferror(output)) {
    // ferror also catches a write that failed before the flush. Status 1 then replaces the
    // answer's own.
    std::fputs(CannotWriteMessage(std::strerror(errno)).c_str(), error);
    return 1;
  }
  return answer.status;
}

std::string CannotWriteMessage(std::string_view reason) {
  return "nimbrel: cannot write the output: " + std::string(reason) + "\n";
}

}  // namespace nimbrel::face

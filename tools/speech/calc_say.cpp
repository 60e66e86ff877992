// calc-say: prints what the own voice says of display texts, one a line (an
// empty line is the empty display), in the words of the voice chosen, as a
// number or digit by digit. It asks the same code as the readout, so what it
// prints is what the clips say.

#include <string>

#include "engine/number_text.h"
#include "speech/readout.h"
#include "tools/engine/line_tool.h"

namespace {

using namespace nimbrel;

const char kUsage[] =
    "usage: calc-say [--voice ar|en] [--numbers words|digits] [--sep C]\n"
    "Reads display texts, one a line (an empty line is the empty display), and\n"
    "prints the words the calculator's own voice says for each, separated by\n"
    "single spaces: Arabic (the default) or English, as a number (the default)\n"
    "or digit by digit. A line that is not a display text prints '?' and why.\n";

speech::Voice voice = speech::Voice::Arabic;
speech::Numbers numbers = speech::Numbers::Words;

std::optional<std::string> SayLine(const std::string& line, std::string& reason) {
  if (const auto why = speech::NotADisplayText(line, DecimalPointChar)) {
    reason = "not a display text: " + *why;
    return std::nullopt;
  }
  return speech::Spelled(speech::ReadoutWords(line, voice, numbers));
}

}  // namespace

int main(int argc, char** argv) {
  const tools::ToolOption options[] = {
      {"--voice",
       [](std::string_view v) {
         if (v != "ar" && v != "en") return false;
         voice = v == "ar" ? speech::Voice::Arabic : speech::Voice::English;
         return true;
       }},
      {"--numbers",
       [](std::string_view v) {
         if (v != "words" && v != "digits") return false;
         numbers = v == "words" ? speech::Numbers::Words : speech::Numbers::Digits;
         return true;
       }},
  };
  return tools::RunLineTool(argc, argv, kUsage, SayLine, {options, 1});
}

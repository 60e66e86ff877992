// calc-keys: replays key sequences, one fresh calculator per input line, and
// prints the display after each key (or "!" and the error-box text), to
// reproduce a user's report without the window.

#include "engine/number_text.h"
#include "tools/engine/key_replay.h"
#include "tools/engine/line_tool.h"

namespace {

const char kUsage[] =
    "usage: calc-keys [--sep C]\n"
    "Reads lines of keys separated by single spaces (0-9 + - * / = and C for\n"
    "clear) and prints the display after each key, '!' and the error text on a\n"
    "failure.\n";

std::optional<std::string> ReplayLine(const std::string& line, std::string& reason) {
  nimbrel::Calculator calc;
  calc.SetDecimalSeparator(nimbrel::DecimalPointChar);  // --sep
  return nimbrel::tools::ReplayKeys(line, calc, reason);
}

}  // namespace

int main(int argc, char** argv) { return nimbrel::tools::RunLineTool(argc, argv, kUsage, ReplayLine); }

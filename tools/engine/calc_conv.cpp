// calc-conv: runs the two number conversions on given inputs, to check a
// displayed text or a read-back value by hand.
//   N <C floating literal>  ->  NumberToText of that double
//   D <C floating literal>  ->  what the display shows of it as a result
//   T <text>                ->  the value read, as %La, or "!" and the error text

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/calculator.h"
#include "engine/errors.h"
#include "engine/number_text.h"
#include "tools/engine/line_tool.h"

namespace {

using namespace nimbrel;

const char kUsage[] =
    "usage: calc-conv [--sep C]\n"
    "Reads lines 'N <number>' (a C decimal or hexadecimal floating literal) and\n"
    "prints its text, lines 'D <number>' and prints what the display shows of it\n"
    "as a result, and lines 'T <text>' and prints the value read, as %La, or '!'\n"
    "and the error text.\n";

std::optional<std::string> ConvertLine(const std::string& line, std::string& reason) {
  if (line.size() < 2 || line[1] != ' ' || (line[0] != 'N' && line[0] != 'D' && line[0] != 'T')) {
    reason = "expected 'N <number>', 'D <number>' or 'T <text>'";
    return std::nullopt;
  }
  const std::string arg = line.substr(2);
  if (line[0] != 'T') {
    // strtod skips leading white space itself; the literal must be all there is.
    const char* begin = arg.c_str();
    char* end = nullptr;
    errno = 0;
    const double x = std::strtod(begin, &end);
    if (arg.empty() || arg[0] == ' ' || end == begin || *end != '\0' || (errno == ERANGE && std::isinf(x))) {
      reason = "not a floating literal that a double holds: '" + arg + "'";
      return std::nullopt;
    }
    return line[0] == 'N' ? NumberToText(x) : ResultDisplayText(x, DecimalPointChar);
  }
  try {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", TextToNumber(arg));
    return std::string(buf);
  } catch (const Exception& e) {
    return "!" + ErrorBoxText(e.Message());
  }
}

}  // namespace

int main(int argc, char** argv) { return tools::RunLineTool(argc, argv, kUsage, ConvertLine); }

#pragma once
// What calc-keys and calc-conv share: the --sep option, and a loop over the
// lines of standard input that reports malformed lines without stopping.

#include <functional>
#include <optional>
#include <string>

namespace nimbrel::tools {

// Handles one input line: returns its output line, or nothing after setting
// `reason` when the line is malformed.
using LineHandler = std::function<std::optional<std::string>(const std::string& line, std::string& reason)>;

// Parses `[--sep C]`, sets DecimalPointChar, then feeds every line of standard
// input to `handle` and prints one line for each. A malformed line prints
// "? line N: <reason>". Returns the exit status: 2 after a malformed line or
// bad arguments (with `usage` on stderr), otherwise 0.
int RunLineTool(int argc, char** argv, const char* usage, const LineHandler& handle);

}  // namespace nimbrel::tools

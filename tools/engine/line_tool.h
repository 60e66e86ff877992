#pragma once
// What the line tools (calc-keys, calc-conv, calc-say) share: the --sep
// option, options of their own, and a loop over the lines of standard input
// that reports malformed lines without stopping.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nimbrel::tools {

// Handles one input line: returns its output line, or nothing after setting
// `reason` when the line is malformed.
using LineHandler = std::function<std::optional<std::string>(const std::string& line, std::string& reason)>;

// An option of one tool, given as "--name value" or "--name=value"; `take`
// says whether the value is one it knows.
struct ToolOption {
  std::string_view name;
  std::function<bool(std::string_view value)> take;
};

struct LineToolSettings {
  std::span<const ToolOption> options;
  int malformedStatus = 2;  // the exit status after a malformed line
};

// Parses `[--sep C]` and the tool's own options, sets DecimalPointChar, then feeds every line of standard
// input to `handle` and prints one line for each. A line may end in LF or
// CR LF. A line holding a NUL byte is malformed, whatever follows it, and so
// is a line the handler rejects: each prints "? line N: <reason>".
//
// Returns the exit status:
//   0  every line handled and every output line written;
//   1  the input could not be read or the output not written (one line on
//      stderr says which and why; output stops there);
//   2  bad arguments (with `usage` on stderr), or a separator the
//      conversions could not read back (a digit, a sign, a space or E);
//   malformedStatus (2 unless the tool says otherwise) after a malformed
//      line.
int RunLineTool(int argc, char** argv, const char* usage, const LineHandler& handle,
                const LineToolSettings& settings = {});

}  // namespace nimbrel::tools

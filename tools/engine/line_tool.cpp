#include "tools/engine/line_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "engine/number_text.h"

namespace nimbrel::tools {
namespace {

// The tool's name as its messages give it: without folders, and on Windows
// without the ".exe" the loader saw, so both builds say the same.
std::string_view ProgramName(const char* argv0) {
  std::string_view name = argv0 ? argv0 : "";
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  constexpr std::string_view kExe = ".exe";
  if (name.size() > kExe.size()) {
    const std::string_view suffix = name.substr(name.size() - kExe.size());
    if (std::equal(suffix.begin(), suffix.end(), kExe.begin(), [](char a, char b) { return (a | 0x20) == b; })) {
      name.remove_suffix(kExe.size());
    }
  }
  return name;
}

// Reads the next line of `in` into `line`, without its LF. False at the end
// of the input (a last line without an LF is still a line) and on a read
// error, which ferror(in) then tells. Every byte counts, NUL included.
bool ReadLine(std::FILE* in, std::string& line) {
  line.clear();
  for (int c; (c = std::getc(in)) != EOF;) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty() && !std::ferror(in);
}

// Writes one output line; false (with errno set) once stdout has failed.
bool WriteLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return !std::ferror(stdout);
}

// Takes argv[a] (and the value after it) when it is one of the tool's own
// options with a value it knows.
bool TakeOption(std::span<const ToolOption> options, int argc, char** argv, int& a) {
  const std::string_view arg = argv[a];
  for (const ToolOption& option : options) {
    if (!arg.starts_with(option.name)) continue;
    const std::string_view rest = arg.substr(option.name.size());
    if (rest.empty() && a + 1 < argc && option.take(argv[a + 1])) {
      ++a;
      return true;
    }
    if (rest.starts_with('=') && option.take(rest.substr(1))) return true;
  }
  return false;
}

}  // namespace

int RunLineTool(int argc, char** argv, const char* usage, const LineHandler& handle, const LineToolSettings& settings) {
  const std::string_view name = ProgramName(argc > 0 ? argv[0] : nullptr);
#ifdef _WIN32
  // Bytes in and out as they are: no CR added before each LF (on standard
  // error too), and a Ctrl+Z in the input is a byte, not the end of it.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  for (int a = 1; a < argc; ++a) {
    const std::string_view arg = argv[a];
    if (arg == "--sep" && a + 1 < argc && std::string_view(argv[a + 1]).size() == 1) {
      const char sep = argv[++a][0];
      if (!IsUsableSeparator(sep)) {
        std::fprintf(stderr, "%.*s: --sep '%c': a separator cannot be a digit, a sign, a space or E\n",
                     static_cast<int>(name.size()), name.data(), sep);
        return 2;
      }
      DecimalPointChar = sep;
    } else if (!TakeOption(settings.options, argc, argv, a)) {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
  }

  const auto ioFailure = [name](const char* what) {
    const int error = errno;
    std::fprintf(stderr, "%.*s: cannot %s: %s\n", static_cast<int>(name.size()), name.data(), what,
                 std::strerror(error));
    return 1;
  };

  bool malformed = false;
  std::string line;
  std::string reason;
  long number = 0;
  while (ReadLine(stdin, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // saved on Windows

    reason.clear();
    std::optional<std::string> out;
    if (line.find('\0') != std::string::npos) {
      reason = "the line holds a NUL byte";
    } else {
      out = handle(line, reason);
    }
    if (!out) {
      out = "? line " + std::to_string(number) + ": " + reason;
      malformed = true;
    }
    if (!WriteLine(*out)) return ioFailure("write the output");
  }
  const bool readFailed = std::ferror(stdin);
  const int readError = errno;
  if (readFailed) {
    errno = readError;
    return ioFailure("read the input");
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return ioFailure("write the output");
  return malformed ? settings.malformedStatus : 0;
}

}  // namespace nimbrel::tools

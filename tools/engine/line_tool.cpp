#include "tools/engine/line_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/number_text.h"

namespace nimbrel::tools {
namespace {

std::string_view ProgramName(const char* argv0) {
  const std::string_view path = argv0 ? argv0 : "";
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Writes one output line; false (with errno set) once stdout has failed.
bool WriteLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return !std::ferror(stdout);
}

}  // namespace

int RunLineTool(int argc, char** argv, const char* usage, const LineHandler& handle) {
  const std::string_view name = ProgramName(argc > 0 ? argv[0] : nullptr);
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
    } else {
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
  char* buffer = nullptr;
  std::size_t capacity = 0;
  std::string reason;
  long number = 0;
  for (ssize_t read; (read = getline(&buffer, &capacity, stdin)) >= 0;) {
    ++number;
    std::string line(buffer, static_cast<std::size_t>(read));
    if (!line.empty() && line.back() == '\n') line.pop_back();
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
    if (!WriteLine(*out)) {
      std::free(buffer);
      return ioFailure("write the output");
    }
  }
  const bool readFailed = std::ferror(stdin);
  const int readError = errno;
  std::free(buffer);
  if (readFailed) {
    errno = readError;
    return ioFailure("read the input");
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return ioFailure("write the output");
  return malformed ? 2 : 0;
}

}  // namespace nimbrel::tools

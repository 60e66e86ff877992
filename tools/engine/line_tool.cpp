#include "tools/engine/line_tool.h"

#include <cstdio>
#include <iostream>
#include <string_view>

#include "engine/number_text.h"

namespace nimbrel::tools {

int RunLineTool(int argc, char** argv, const char* usage, const LineHandler& handle) {
  for (int a = 1; a < argc; ++a) {
    const std::string_view arg = argv[a];
    if (arg == "--sep" && a + 1 < argc && std::string_view(argv[a + 1]).size() == 1) {
      DecimalPointChar = argv[++a][0];
    } else {
      std::fprintf(stderr, "%s", usage);
      return 2;
    }
  }

  bool malformed = false;
  std::string line;
  std::string reason;
  for (long number = 1; std::getline(std::cin, line); ++number) {
    reason.clear();
    if (std::optional<std::string> out = handle(line, reason)) {
      std::cout << *out << '\n';
    } else {
      std::cout << "? line " << number << ": " << reason << '\n';
      malformed = true;
    }
  }
  std::cout.flush();
  return malformed ? 2 : 0;
}

}  // namespace nimbrel::tools

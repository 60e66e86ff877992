/*
 * Resolves the whole line to key rows before operating any of them, so a bad last token leaves the
 * caller's calculator untouched.
 */
#include "tools/engine/key_replay.h"

#include <vector>

#include "engine/errors.h"

namespace nimbrel::tools {
std::optional<std::string> ReplayKeys(std::string_view line, Calculator& calc, std::string& reason) {
  std::vector<const KeyRow*> keys;
  for (std::size_t start = 0; start < line.size();) {
    std::size_t space = line.find(' ', start);
    if (space == std::string_view::npos) space = line.size();
    const std::string_view token = line.substr(start, space - start);
    const KeyRow* row = token.size() == 1 ? FindKeyByLegend(token[0]) : nullptr;
    if (row == nullptr) {
      reason = token.empty() ? "keys must be separated by single spaces" : "unknown key '" + std::string(token) + "'";
      return std::nullopt;
    }
    keys.push_back(row);
    start = space + 1;
    // "1 " brings start to 2, equal to its size, while "1" also gives 2 but past its size of 1.
    if (start == line.size()) {  // a trailing space
      reason = "keys must be separated by single spaces";
      return std::nullopt;
    }
  }

  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) out += " | ";
    // Caught key by key, so the keys after a failed one still run, on whatever state it left.
    try {
      OperateKey(*keys[i], calc);
      out += calc.registers().DisplayText;
    } catch (const Exception& e) {
      out += '!';
      out += ErrorBoxText(e.Message());
    }
  }
  return out;
}

}  // namespace nimbrel::tools

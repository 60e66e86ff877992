#pragma once
// Sets DecimalPointChar for one test and puts the previous one back, so a
// failing comma row cannot leak into the next test.

#include <cctype>
#include <string>
#include <string_view>

#include "engine/number_text.h"

namespace nimbrel::testing {

class SeparatorGuard {
 public:
  explicit SeparatorGuard(char sep) : saved_(DecimalPointChar) { DecimalPointChar = sep; }
  ~SeparatorGuard() { DecimalPointChar = saved_; }
  SeparatorGuard(const SeparatorGuard&) = delete;
  SeparatorGuard& operator=(const SeparatorGuard&) = delete;

 private:
  char saved_;
};

// A row name for GoogleTest: letters, digits and underscores only.
inline std::string RowName(std::string_view s) {
  std::string name;
  for (char c : s) name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
  return name;
}

}  // namespace nimbrel::testing

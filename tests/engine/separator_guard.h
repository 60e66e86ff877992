#pragma once
// Sets DecimalPointChar for one test and puts the previous one back, so a
// failing comma row cannot leak into the next test.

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

}  // namespace nimbrel::testing

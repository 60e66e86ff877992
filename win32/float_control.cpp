/*
 * Loads and stores the x87 control word through memory operands; fnstcw reads it without checking
 * for pending exceptions.
 */
#include "win32/float_control.h"

namespace nimbrel::win32 {

void SetFloatingPointControl() noexcept {
  const std::uint16_t word = kFloatingPointControl;
  asm volatile("fldcw %0" : : "m"(word));
}

std::uint16_t FloatingPointControl() noexcept {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

}  // namespace nimbrel::win32

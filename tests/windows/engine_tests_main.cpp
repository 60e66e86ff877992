// The engine's suites as they run inside Nimbrel.exe: under the x87 control
// word that the program sets at start-up (win32/float_control.h), not the C
// runtime's. A word that rounded to a 53-bit significand or let a trap through
// fails them here.

#include <gtest/gtest.h>

#include <cstdio>

#include "win32/float_control.h"

int main(int argc, char** argv) {
  nimbrel::win32::SetFloatingPointControl();
  std::printf("x87 control word %#06x\n", nimbrel::win32::FloatingPointControl());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

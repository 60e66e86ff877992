#pragma once
// The x87's control word for the calculator's arithmetic: a 64-bit
// significand (the engine's long double), rounding to nearest, and every
// exception masked. The engine finds overflow from the values it computes and
// throws its own typed errors; a hardware trap could not travel through it as
// a C++ exception. The word is set at start-up, before anything computes, and
// again after each floating-point error that reaches the message loop, so a
// failed operation cannot leave a changed word behind.

#include <cstdint>

namespace nimbrel::win32 {

// Precision control 64 bits (0x300), round to nearest (0x000), the infinity
// bit the 8087 knew (0x1000), and the six exception masks (0x3F).
inline constexpr std::uint16_t kFloatingPointControl = 0x133F;

void SetFloatingPointControl() noexcept;

// The word now in force.
std::uint16_t FloatingPointControl() noexcept;

}  // namespace nimbrel::win32

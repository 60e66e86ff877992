#pragma once
// The face as the user sees it and as it must look, for the end-to-end
// driver: the window's client area read back from the screen, and the face
// painted by the program's own painting code (nimbrel_win32_face) with a given
// display text, both as plain pixel arrays that can be compared pixel by
// pixel. Label1 has no window of its own, so this is how the display is read
// from outside the program.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/face_paint.h"

namespace nimbrel::probe {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, row by row from the top

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The window's client area as the screen shows it. Empty when it cannot be
// read (the window is gone).
Image CaptureClient(HWND window);

// The whole face as the program must paint it with `display` on Label1, at
// the fonts' scale, and the focus mark of `focus` (a stored position) when
// there is one.
Image PaintExpected(HMODULE resources, const win32::FaceFonts& fonts, std::string_view display, bool rightToLeft,
                    std::optional<std::size_t> focus = std::nullopt);

// Where two images of the face differ: pixels whose colours differ at all,
// inside `area` and outside it. Images of different sizes differ everywhere.
struct Difference {
  long inside = 0;
  long outside = 0;
};
Difference Compare(const Image& seen, const Image& expected, const RECT& area);

// Writes an image as a 24-bit BMP file; false when it cannot.
bool SaveBmp(const Image& image, const std::string& path);

}  // namespace nimbrel::probe

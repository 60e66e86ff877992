#pragma once
// Reading a PNG file into pixels, for the face drawn at twice its size
// (resources/face@2x.png, carried as it is). GDI draws no PNG, and the
// system's decoder would bring COM and more DLLs into a program that does not
// otherwise load them; the file is read with stb_image (PNG alone) linked in,
// and only on a screen that shows it.
//
// Colour, grey or palette images are read; alpha is dropped (the face is
// opaque). A file that is not a PNG, or one cut short or damaged so that its
// image cannot be unpacked, is refused with the reason.
//   DecodePng(bytes of face@2x.png)   1008 x 836, pixels[0] == 0x00RRGGBB of the top-left pixel

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace nimbrel::win32 {

struct PngImage {
  int width = 0;
  int height = 0;
  // 0x00RRGGBB, row by row from the top: the layout of a top-down 32-bit DIB.
  std::vector<std::uint32_t> pixels;
};

// Why bytes are not a PNG image this reader takes.
struct PngError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws PngError.
PngImage DecodePng(std::span<const unsigned char> bytes);

}  // namespace nimbrel::win32

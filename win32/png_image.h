#pragma once
// Reading a PNG file into pixels, for the face drawn at twice its size
// (resources/face@2x.png, carried as it is). GDI draws no PNG, and the
// system's libraries that decode one would be DLLs the program does not
// otherwise load; the file is small (a tenth of the pixels' size) and is only
// read on a screen that shows it.
//
// What the picture generator writes is read: 8 bits per channel, colour with
// or without alpha (alpha is dropped: the face is opaque), not interlaced.
// Anything else, and a damaged file (a chunk's CRC, the compressed stream's
// Adler-32, a stream or image that ends early), is refused with the reason.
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

// The zlib stream of a PNG's image data, unpacked (RFC 1950 around RFC 1951);
// `expectedSize`, what it should unpack to, is room made beforehand. Throws
// PngError.
std::vector<unsigned char> Inflate(std::span<const unsigned char> zlibStream, std::size_t expectedSize = 0);

}  // namespace nimbrel::win32

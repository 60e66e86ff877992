#include "win32/png_image.h"

#include <climits>
#include <memory>
#include <string>

// The decoder's code lives in this file alone, and only what reads a PNG from
// memory: no file access, no other formats.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
// Larger than any face; it keeps a damaged header from asking for gigabytes.
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace nimbrel::win32 {

PngImage DecodePng(std::span<const unsigned char> bytes) {
  if (bytes.size() > INT_MAX) throw PngError("the file is too large to be a picture");
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgb(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 3),
      &stbi_image_free);
  if (!rgb) throw PngError(std::string("not a PNG image that can be read (") + stbi_failure_reason() + ")");
  PngImage image{width, height, {}};
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const stbi_uc* from = rgb.get();
  for (std::uint32_t& pixel : image.pixels) {
    pixel = (std::uint32_t{from[0]} << 16) | (std::uint32_t{from[1]} << 8) | from[2];
    from += 3;
  }
  return image;
}

}  // namespace nimbrel::win32

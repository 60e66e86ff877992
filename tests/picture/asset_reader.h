#pragma once

// Readers of our own for the two formats, so that the tests check the bytes
// against the format itself and not against what an image library accepts.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace picture_test {

std::vector<uint8_t> readBytes(const std::string &path);

uint16_t u16(const std::vector<uint8_t> &bytes, size_t at);
uint32_t u32(const std::vector<uint8_t> &bytes, size_t at);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb &) const = default;
  friend std::ostream &operator<<(std::ostream &out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

// The pixels of a 24-bit bottom-up BMP, addressed top-down as on screen.
class Bmp24 {
 public:
  explicit Bmp24(std::vector<uint8_t> bytes);
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const;

 private:
  std::vector<uint8_t> bytes_;
  int width_ = 0, height_ = 0;
  uint32_t offset_ = 0;
};

// One image of a 4-bit icon, as the file's directory entry points at it.
struct IconImage {
  int size = 0;
  std::array<Rgb, 16> palette{};
  std::vector<int> index;         // palette index per pixel, top-down
  std::vector<bool> transparent;  // AND mask bit per pixel, top-down
  bool maskPaddingClear = true;   // the unused bits of each mask row are 0
  int opaqueCount() const;
  Rgb colour(int x, int y) const { return palette[size_t(index[size_t(y * size + x)])]; }
  bool opaque(int x, int y) const { return !transparent[size_t(y * size + x)]; }
};

IconImage decodeIconImage(const std::vector<uint8_t> &file, size_t offset, int size);

}  // namespace picture_test

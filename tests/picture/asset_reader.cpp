/*
 * Loads files as bytes and decodes 24-bit bitmaps and 16-colour icon images from them, reading
 * numbers low byte first. Bmp24 keeps the bytes, compares their size with the header once, and
 * looks pixels up on demand; decodeIconImage copies everything out instead. Both turn the
 * bottom-up rows over, so y counts from the top. Bad input ends in an exception.
 */
#include "tests/picture/asset_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace picture_test {

std::vector<uint8_t> readBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t u16(const std::vector<uint8_t> &bytes, size_t at) {
  if (at + 2 > bytes.size()) throw std::out_of_range("read past the end of the file");
  return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

uint32_t u32(const std::vector<uint8_t> &bytes, size_t at) {
  return uint32_t(u16(bytes, at)) | uint32_t(u16(bytes, at + 2)) << 16;
}

Bmp24::Bmp24(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
  offset_ = u32(bytes_, 10);
  width_ = int(u32(bytes_, 18));
  height_ = int(u32(bytes_, 22));
  // Rows are padded to a multiple of four bytes: 5 pixels take 15, stored as 16.
  const size_t need = offset_ + size_t((width_ * 3 + 3) & ~3) * size_t(height_);
  if (u16(bytes_, 28) != 24 || need > bytes_.size()) throw std::runtime_error("not a complete 24-bit bitmap");
}

// x and y must lie inside the picture. Colours are stored blue first.
Rgb Bmp24::at(int x, int y) const {
  const size_t row = size_t(height_ - 1 - y);
  const size_t p = offset_ + row * size_t((width_ * 3 + 3) & ~3) + size_t(x) * 3;
  return {bytes_[p + 2], bytes_[p + 1], bytes_[p]};
}

int IconImage::opaqueCount() const {
  int n = 0;
  for (bool t : transparent) n += t ? 0 : 1;
  return n;
}

IconImage decodeIconImage(const std::vector<uint8_t> &file, size_t offset, int size) {
  IconImage image;
  image.size = size;
  const size_t palette = offset + u32(file, offset);
  for (size_t i = 0; i < 16; ++i)
    image.palette[i] = {file.at(palette + i * 4 + 2), file.at(palette + i * 4 + 1), file.at(palette + i * 4)};
  // For size 16 a colour row is 8 bytes, and a mask row 4, of which 2 are padding.
  const size_t colourRow = size_t((size * 4 + 31) / 32 * 4);
  const size_t maskRow = size_t((size + 31) / 32 * 4);
  const size_t colour = palette + 16 * 4;
  const size_t mask = colour + colourRow * size_t(size);
  if (mask + maskRow * size_t(size) > file.size()) throw std::runtime_error("icon image runs past the end of the file");

  image.index.resize(size_t(size * size));
  image.transparent.resize(size_t(size * size));
  for (int y = 0; y < size; ++y) {
    const size_t row = size_t(size - 1 - y);
    for (int x = 0; x < size; ++x) {
      const uint8_t pair = file[colour + row * colourRow + size_t(x / 2)];
      // The left pixel of each pair is in the high half.
      image.index[size_t(y * size + x)] = x % 2 == 0 ? pair >> 4 : pair & 0x0f;
      const uint8_t bits = file[mask + row * maskRow + size_t(x / 8)];
      image.transparent[size_t(y * size + x)] = (bits & (0x80 >> (x % 8))) != 0;
    }
    for (size_t bit = size_t(size); bit < maskRow * 8; ++bit)
      if (file[mask + row * maskRow + bit / 8] & (0x80 >> (bit % 8))) image.maskPaddingClear = false;
  }
  return image;
}

}  // namespace picture_test

// The byte layout of the three asset files.
#include "tests/picture/asset_paths.h"
#include "tests/picture/asset_reader.h"

#include <gtest/gtest.h>
#include <cmath>

namespace picture_test {
namespace {

TEST(FaceBitmapFormat, HeaderDescribesUncompressedBottomUp24BitAt96Dpi) {
  const std::vector<uint8_t> bmp = readBytes(assetPaths().face);
  ASSERT_EQ(bmp.size(), 632070u);

  struct Field {
    const char *name;
    size_t at;
    int width;  // bytes
    uint32_t want;
  };
  const Field fields[] = {
      {"signature", 0, 2, 0x4d42},  // "BM"
      {"file size", 2, 4, 632070},
      {"reserved", 6, 4, 0},
      {"pixel data offset", 10, 4, 54},
      {"info header size", 14, 4, 40},
      {"width", 18, 4, 504},
      {"height (positive: bottom-up)", 22, 4, 418},
      {"planes", 26, 2, 1},
      {"bits per pixel", 28, 2, 24},
      {"compression", 30, 4, 0},
      {"horizontal pixels per metre", 38, 4, 3779},
      {"vertical pixels per metre", 42, 4, 3779},
      {"palette colours used", 46, 4, 0},
      {"important colours", 50, 4, 0},
  };
  for (const Field &f : fields) EXPECT_EQ(f.width == 2 ? u16(bmp, f.at) : u32(bmp, f.at), f.want) << f.name;

  // The image size field may be 0 for an uncompressed bitmap; if given, it
  // is the 418 rows of 1,512 bytes.
  const uint32_t imageSize = u32(bmp, 34);
  EXPECT_TRUE(imageSize == 0 || imageSize == 418u * 1512u) << imageSize;
}

// The sixteen colours of the desktop's 4-bit palette, in order.
const std::array<Rgb, 16> kStandardPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

struct DirectoryEntry {
  int size;
  uint16_t planes, bitCount;
  uint32_t bytes, offset;
};

struct IconFileCase {
  const char *name;
  std::string AssetPaths::*path;
  size_t fileBytes;
  std::vector<DirectoryEntry> entries;
  friend std::ostream &operator<<(std::ostream &out, const IconFileCase &c) { return out << c.name; }
};

class IconFileFormat : public testing::TestWithParam<IconFileCase> {};

TEST_P(IconFileFormat, DirectoryAndBitmapHeadersDescribe16ColourImages) {
  const IconFileCase &c = GetParam();
  const std::vector<uint8_t> ico = readBytes(assetPaths().*c.path);
  ASSERT_EQ(ico.size(), c.fileBytes);
  EXPECT_EQ(u16(ico, 0), 0) << "reserved";
  EXPECT_EQ(u16(ico, 2), 1) << "type: icon";
  ASSERT_EQ(u16(ico, 4), c.entries.size());

  for (size_t i = 0; i < c.entries.size(); ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    const DirectoryEntry &want = c.entries[i];
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(ico[entry], want.size) << "width";
    EXPECT_EQ(ico[entry + 1], want.size) << "height";
    EXPECT_EQ(ico[entry + 2], 16) << "colour count";
    EXPECT_EQ(ico[entry + 3], 0) << "reserved";
    EXPECT_EQ(u16(ico, entry + 4), want.planes) << "planes";
    EXPECT_EQ(u16(ico, entry + 6), want.bitCount) << "bit count";
    EXPECT_EQ(u32(ico, entry + 8), want.bytes) << "bytes in image";
    ASSERT_EQ(u32(ico, entry + 12), want.offset) << "image offset";

    // The image's own header always states 1 plane and 4 bits, and a
    // height that counts the colour and AND masks together.
    const size_t header = want.offset;
    EXPECT_EQ(u32(ico, header), 40u) << "header size";
    EXPECT_EQ(u32(ico, header + 4), uint32_t(want.size)) << "width";
    EXPECT_EQ(u32(ico, header + 8), uint32_t(want.size * 2)) << "height";
    EXPECT_EQ(u16(ico, header + 12), 1) << "planes";
    EXPECT_EQ(u16(ico, header + 14), 4) << "bits per pixel";
    EXPECT_EQ(u32(ico, header + 16), 0u) << "compression";
    const uint32_t imageSize = u32(ico, header + 20);
    EXPECT_TRUE(imageSize == 0 || imageSize == want.bytes - 40 - 64) << "image size " << imageSize;

    const IconImage image = decodeIconImage(ico, header, want.size);
    EXPECT_EQ(image.palette, kStandardPalette);
    EXPECT_TRUE(image.maskPaddingClear);
    // A transparent pixel carries black, so the AND and XOR passes of
    // an old-style icon draw leave the desktop untouched there.
    for (int y = 0; y < want.size; ++y)
      for (int x = 0; x < want.size; ++x)
        if (!image.opaque(x, y)) ASSERT_EQ(image.index[size_t(y * want.size + x)], 0) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, IconFileFormat,
    testing::Values(IconFileCase{"application", &AssetPaths::mainIcon, 766, {{32, 1, 4, 744, 22}}},
                    IconFileCase{"window", &AssetPaths::windowIcon, 1078, {{32, 0, 0, 744, 38}, {16, 0, 0, 296, 782}}}),
    [](const testing::TestParamInfo<IconFileCase> &info) { return std::string(info.param.name); });

TEST(ApplicationIcon, FlatLightGreySilhouetteOf656OpaquePixels) {
  const std::vector<uint8_t> ico = readBytes(assetPaths().mainIcon);
  const IconImage image = decodeIconImage(ico, u32(ico, 18), 32);
  EXPECT_EQ(image.opaqueCount(), 656);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (image.opaque(x, y)) ASSERT_EQ(image.colour(x, y), (Rgb{192, 192, 192})) << x << "," << y;
}

class WindowIcon : public testing::TestWithParam<int> {};

TEST_P(WindowIcon, RoundEmblemLitFromUpperLeftAroundWhiteStar) {
  const int size = GetParam();
  const std::vector<uint8_t> ico = readBytes(assetPaths().windowIcon);
  const IconImage image = decodeIconImage(ico, u32(ico, size == 32 ? 18 : 34), size);

  // Round: nothing outside the circle, nothing missing well inside it.
  const double centre = size / 2.0, radius = size / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance > radius + 0.5)
        EXPECT_FALSE(image.opaque(x, y)) << "corner pixel " << x << "," << y;
      else if (distance < radius * 0.8)
        EXPECT_TRUE(image.opaque(x, y)) << "inner pixel " << x << "," << y;
    }
  }
  const auto luma = [&](int x, int y) {
    const Rgb c = image.colour(x, y);
    return (c.r * 3 + c.g * 6 + c.b) / 10;
  };
  // The middle is the white star.
  const int mid = size / 2;
  EXPECT_EQ(image.colour(mid, mid), (Rgb{255, 255, 255}));
  // The ring: light grey on its upper left, dark on its lower right.
  const int in = size / 8;  // a point on the ring, along the diagonal
  EXPECT_GE(luma(in + 1, in + 1), 150);
  EXPECT_LE(luma(size - 2 - in, size - 2 - in), 60);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowIcon, testing::Values(32, 16));

}  // namespace
}  // namespace picture_test

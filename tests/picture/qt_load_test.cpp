// The window loads the assets through Qt's image readers; they must take
// every file as it is, and see the same pixels as the format says.
#include "tests/picture/asset_paths.h"
#include "tests/picture/asset_reader.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QImageReader>

namespace picture_test {
namespace {

// Compares two independent decoders, Qt's reader and the tests' own Bmp24, pixel by pixel. The
// sizes must agree first, since the loop takes its bounds from Bmp24 and QImage::pixel needs
// coordinates inside the image.
TEST(QtLoading, FaceLoadsWithTheSamePixels) {
  const QImage image(QString::fromStdString(assetPaths().face));
  ASSERT_FALSE(image.isNull());
  const Bmp24 own(readBytes(assetPaths().face));
  ASSERT_EQ(image.size(), QSize(own.width(), own.height()));
  for (int y = 0; y < own.height(); ++y) {
    for (int x = 0; x < own.width(); ++x) {
      const QRgb q = image.pixel(x, y);
      ASSERT_EQ((Rgb{qRed(q), qGreen(q), qBlue(q)}), own.at(x, y)) << x << "," << y;
    }
  }
}

struct IconCase {
  const char *name;
  // A member pointer, not a path: gtest builds the parameters before main reads its path options,
  // so the path is looked up when the test runs.
  std::string AssetPaths::*path;
  // Edge lengths of the square images, in the order of the file's directory.
  std::vector<int> sizes;
  friend std::ostream &operator<<(std::ostream &out, const IconCase &c) { return out << c.name; }
};

class QtIconLoading : public testing::TestWithParam<IconCase> {};

TEST_P(QtIconLoading, EveryImageLoadsWithItsMask) {
  const IconCase &c = GetParam();
  const std::string path = assetPaths().*c.path;
  QImageReader reader(QString::fromStdString(path));
  ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  ASSERT_EQ(reader.imageCount(), int(c.sizes.size()));

  const std::vector<uint8_t> file = readBytes(path);
  for (size_t i = 0; i < c.sizes.size(); ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    ASSERT_TRUE(reader.jumpToImage(int(i)));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    const int size = c.sizes[i];
    ASSERT_EQ(image.size(), QSize(size, size));
    // The directory follows a 6-byte header in 16-byte entries, each with its image offset at byte
    // 12: image 1 reads it at 6 + 16 + 12 = 34.
    const IconImage own = decodeIconImage(file, u32(file, 6 + 16 * i + 12), size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb q = image.pixel(x, y);
        // Partial alpha counts as not opaque, so it fails wherever the mask says opaque.
        ASSERT_EQ(qAlpha(q) == 255, own.opaque(x, y)) << x << "," << y;
        if (own.opaque(x, y)) ASSERT_EQ((Rgb{qRed(q), qGreen(q), qBlue(q)}), own.colour(x, y)) << x << "," << y;
      }
    }
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Assets, QtIconLoading,
                         testing::Values(IconCase{"application", &AssetPaths::mainIcon, {32}},
                                         IconCase{"window", &AssetPaths::windowIcon, {32, 16}}),
                         [](const testing::TestParamInfo<IconCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace picture_test

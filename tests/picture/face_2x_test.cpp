// The face at twice the size, for screens of two device pixels per pixel: a
// PNG painted afresh from the same drawing, so that it is sharper than the
// face blown up, and yet the same face.
#include "tests/picture/face_fixture.h"

#include <QImage>
#include <QImageReader>

namespace picture_test {
namespace {

uint32_t be32(const std::vector<uint8_t> &bytes, size_t at) {
  if (at + 4 > bytes.size()) throw std::out_of_range("read past the end of the file");
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

TEST(DoubleFaceFormat, PngOfTwiceTheFaceInOpaqueEightBitRgb) {
  const std::vector<uint8_t> png = readBytes(assetPaths().face2x);
  const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_GE(png.size(), 33u);
  ASSERT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8), signature);
  // The first chunk is the 13-byte header.
  EXPECT_EQ(be32(png, 8), 13u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(be32(png, 16), 1008u) << "width";
  EXPECT_EQ(be32(png, 20), 836u) << "height";
  EXPECT_EQ(png[24], 8) << "bits per channel";
  EXPECT_EQ(png[25], 2) << "colour type: RGB without alpha, opaque like the face";
  EXPECT_EQ(png[28], 0) << "not interlaced";
}

// Both faces decoded once: the small one by our own reader, the large one
// by Qt's, as the window loads it.
class DoubleFace : public FaceTest {
 protected:
  static void SetUpTestSuite() {
    FaceTest::SetUpTestSuite();
    QImageReader reader(QString::fromStdString(assetPaths().face2x), "png");
    reader.setAutoDetectImageFormat(false);
    large = reader.read().convertToFormat(QImage::Format_RGB32);
  }
  static void TearDownTestSuite() {
    large = QImage();
    FaceTest::TearDownTestSuite();
  }
  static Rgb at2(int x, int y) {
    const QRgb c = large.pixel(x, y);
    return {qRed(c), qGreen(c), qBlue(c)};
  }
  // Whether the 2 x 2 block of the large face over pixel (x, y) of the small
  // one is one colour, as it always is in the small face blown up.
  static bool uniformBlock(int x, int y) {
    const Rgb c = at2(2 * x, 2 * y);
    return at2(2 * x + 1, 2 * y) == c && at2(2 * x, 2 * y + 1) == c && at2(2 * x + 1, 2 * y + 1) == c;
  }
  // The mean of the 2 x 2 block over pixel (x, y): the large face halved.
  static Rgb halved(int x, int y) {
    int r = 0, g = 0, b = 0;
    for (const auto &[dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
      const Rgb c = at2(2 * x + dx, 2 * y + dy);
      r += c.r, g += c.g, b += c.b;
    }
    return {(r + 2) / 4, (g + 2) / 4, (b + 2) / 4};
  }

  static inline QImage large;
};

TEST_F(DoubleFace, IsTwiceTheFace) {
  ASSERT_FALSE(large.isNull());
  EXPECT_EQ(large.size(), QSize(2 * face->width(), 2 * face->height()));
}

TEST_F(DoubleFace, EdgesAreDrawnFinerThanThePixelsOfTheFace) {
  ASSERT_EQ(large.size(), QSize(2 * face->width(), 2 * face->height()));
  // Over the keypad the ovals' outlines, shadows and legends are all edges:
  // drawn at twice the size, a good part of the 2 x 2 blocks along them
  // mix colours, where the face blown up has none.
  int mixed = 0;
  for (int y = 170; y <= 372; ++y)
    for (int x = 128; x <= 422; ++x) mixed += uniformBlock(x, y) ? 0 : 1;
  EXPECT_GE(mixed, 10000);

  // Every legend on its own: its outline is drawn finely too.
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const int cx = 166 + 73 * column, cy = 196 + 50 * row;
      int legend = 0;
      for (int y = cy - 11; y <= cy + 11; ++y)
        for (int x = cx - 14; x <= cx + 14; ++x) legend += uniformBlock(x, y) ? 0 : 1;
      EXPECT_GE(legend, 100) << "the legend of row " << row << ", column " << column;
    }
  }
}

TEST_F(DoubleFace, EdgesAreAsSharpAsOnTheFace) {
  ASSERT_EQ(large.size(), QSize(2 * face->width(), 2 * face->height()));
  // An edge drawn at twice the size still turns from one colour to the next
  // within a pixel or so, and crosses twice as many rows; blown up smoothly,
  // it would take twice the pixels to turn. The sum of squared steps between
  // neighbours tells the two apart: about twice the face's, or about once.
  const auto energy = [](int width, int height, auto pixel) {
    double sum = 0;
    const auto step = [](Rgb a, Rgb b) {
      const int d = distance(a, b);
      return double(d * d);
    };
    for (int y = 0; y + 1 < height; ++y)
      for (int x = 0; x + 1 < width; ++x)
        sum += step(pixel(x, y), pixel(x + 1, y)) + step(pixel(x, y), pixel(x, y + 1));
    return sum;
  };
  // The keypad, 128..422 x 170..372.
  const double small = energy(295, 203, [](int x, int y) { return at(128 + x, 170 + y); });
  const double twice = energy(590, 406, [](int x, int y) { return at2(256 + x, 340 + y); });
  EXPECT_GE(twice / small, 1.5);
}

TEST_F(DoubleFace, HalvedItIsTheFace) {
  ASSERT_EQ(large.size(), QSize(2 * face->width(), 2 * face->height()));
  // Halved, the large face gives the small one back but for antialiasing:
  // close everywhere on average, and far only at a few edge pixels. A part
  // drawn out of place, or left out, differs over whole areas.
  long long total = 0;
  int far = 0;
  for (int y = 0; y < face->height(); ++y) {
    for (int x = 0; x < face->width(); ++x) {
      const int d = distance(halved(x, y), at(x, y));
      total += d;
      far += d > 48 ? 1 : 0;
    }
  }
  const double mean = double(total) / (face->width() * face->height());
  EXPECT_LE(mean, 1.5);
  EXPECT_LE(far, 150);

  // Away from edges, in the plain areas the tests of the face sample, the
  // two agree to within a level or two.
  for (auto [x, y] : {std::pair{118, 200}, {276, 168}, {432, 380}, {200, 40}, {166, 185}, {390, 100}})
    EXPECT_TRUE(near(halved(x, y), at(x, y), 2)) << x << "," << y << " " << halved(x, y) << " vs " << at(x, y);
}

}  // namespace
}  // namespace picture_test

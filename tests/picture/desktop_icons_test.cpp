// The window icon for the desktop's icon theme: full-colour PNGs of the same
// emblem from 16 to 256 pixels, and a scalable SVG that draws what they show.
#include "tests/picture/asset_paths.h"
#include "tests/picture/asset_reader.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPolygonF>
#include <QXmlStreamReader>
#include <cmath>

namespace picture_test {
namespace {

std::string iconPath(const std::string &name) { return assetPaths().desktopIcons + "/" + name; }

QImage readPng(const std::string &path) {
  QImageReader reader(QString::fromStdString(path), "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read().convertToFormat(QImage::Format_ARGB32);
}

uint32_t be32(const std::vector<uint8_t> &bytes, size_t at) {
  if (at + 4 > bytes.size()) throw std::out_of_range("read past the end of the file");
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

int luma(QRgb c) { return (qRed(c) * 3 + qGreen(c) * 6 + qBlue(c)) / 10; }

bool near(QRgb c, QRgb want, int tolerance) {
  return std::abs(qRed(c) - qRed(want)) <= tolerance && std::abs(qGreen(c) - qGreen(want)) <= tolerance &&
         std::abs(qBlue(c) - qBlue(want)) <= tolerance && std::abs(qAlpha(c) - qAlpha(want)) <= tolerance;
}

class DesktopIcon : public testing::TestWithParam<int> {};

TEST_P(DesktopIcon, SquareRgbaPng) {
  const int size = GetParam();
  const std::vector<uint8_t> png = readBytes(iconPath("nimbrel-" + std::to_string(size) + ".png"));
  ASSERT_GE(png.size(), 33u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(be32(png, 16), uint32_t(size)) << "width";
  EXPECT_EQ(be32(png, 20), uint32_t(size)) << "height";
  EXPECT_EQ(png[24], 8) << "bits per channel";
  EXPECT_EQ(png[25], 6) << "colour type: RGB with alpha";
}

TEST_P(DesktopIcon, RoundEmblemLitFromUpperLeftAroundAWhiteStar) {
  const int size = GetParam();
  const QImage image = readPng(iconPath("nimbrel-" + std::to_string(size) + ".png"));
  ASSERT_EQ(image.size(), QSize(size, size));
  // The design is drawn on 32 units; u is one unit in pixels here.
  const double u = size / 32.0;
  const auto pixel = [&](double x, double y) { return image.pixel(int(x * u), int(y * u)); };

  // Round: clear outside the circle, opaque well inside it. A pixel is "well
  // inside" when all of it is, which at 16 and 32 pixels leaves out more of
  // the rim than one unit.
  const double opaqueWithin = std::min(15.0, 15.5 - 1 / u);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double distance = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / u;
      if (distance > 15.5 + 1 / u) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << "outside at " << x << "," << y;
      if (distance < opaqueWithin) ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << "inside at " << x << "," << y;
    }
  }
  // The ring, light on its upper left and dark on its lower right; the
  // navy disc inside it, between the star's arms; the star in the middle.
  EXPECT_GE(luma(pixel(5.5, 5.5)), 150);
  EXPECT_LE(luma(pixel(26.5, 26.5)), 60);
  EXPECT_TRUE(near(pixel(16 + 8 * std::cos(M_PI / 8), 16 - 8 * std::sin(M_PI / 8)), qRgb(0, 0, 128), 4));
  EXPECT_TRUE(near(pixel(16, 16), qRgb(255, 255, 255), 0));
  if (size == 32) {
    // Narrower than two pixels there: its pixels are mostly white.
    EXPECT_GE(luma(pixel(16, 10)), 180) << "the long arm upwards";
  } else {
    EXPECT_TRUE(near(pixel(16, 10), qRgb(255, 255, 255), 8)) << "the long arm upwards";
  }

  // At 16 pixels the star is set pixel by pixel (SmallestDesktopIcon below).
  if (size < 32) return;
  // In full colour the star's slanted edges are blended into the navy, not
  // stepped: many pixels of the disc are neither.
  int blended = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / u > 11) continue;
      const QRgb c = image.pixel(x, y);
      blended += (!near(c, qRgb(255, 255, 255), 8) && !near(c, qRgb(0, 0, 128), 8)) ? 1 : 0;
    }
  }
  EXPECT_GE(blended, size) << "blended edge pixels";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon, testing::Values(16, 32, 48, 64, 128, 256));

// Too small for slanted edges, the desktop's 16-pixel icon shows the star of
// the window's own 16-pixel icon, pixel for pixel, on the navy disc; only the
// ring is blended, where the window icon's 16 colours step it.
TEST(SmallestDesktopIcon, SameStarAsTheWindowIconOnANavyDisc) {
  const QImage image = readPng(iconPath("nimbrel-16.png"));
  ASSERT_EQ(image.size(), QSize(16, 16));
  const std::vector<uint8_t> ico = readBytes(assetPaths().windowIcon);
  const IconImage window = decodeIconImage(ico, u32(ico, 34), 16);
  int white = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Pixels wholly inside the disc, whose edge is 5.5 pixels out.
      if (std::hypot(x + 0.5 - 8, y + 0.5 - 8) > 5.5 - M_SQRT1_2) continue;
      const bool star = window.opaque(x, y) && window.colour(x, y) == Rgb{255, 255, 255};
      white += star ? 1 : 0;
      EXPECT_TRUE(near(image.pixel(x, y), star ? qRgb(255, 255, 255) : qRgb(0, 0, 128), 0)) << x << "," << y;
    }
  }
  EXPECT_GE(white, 30) << "white pixels of the window icon's star";
}

// Draws the SVG's own shapes (circles and polygons filled with a colour or a
// linear gradient in user units, all the document uses) with Qt's painter.
// A shape or attribute it does not know fails the test: the icon theme's
// renderer would have to know it too.
QImage drawSvg(const QByteArray &svg, int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);

  QXmlStreamReader xml(svg);
  QMap<QString, QLinearGradient> gradients;
  QString gradientId;
  const auto number = [&](const char *name) {
    bool ok = false;
    const double value = xml.attributes().value(QLatin1String(name)).toDouble(&ok);
    if (!ok) ADD_FAILURE() << "no number in " << name << " of <" << xml.name().toString().toStdString() << ">";
    return value;
  };
  const auto fill = [&]() -> QBrush {
    const QString value = xml.attributes().value(QLatin1String("fill")).toString();
    if (value.startsWith(QLatin1String("url(#"))) {
      const QString id = value.mid(5, value.size() - 6);
      if (!gradients.contains(id)) ADD_FAILURE() << "no gradient " << id.toStdString();
      return gradients.value(id);
    }
    const QColor colour = QColor::fromString(value);
    if (!colour.isValid()) ADD_FAILURE() << "fill " << value.toStdString();
    return colour;
  };
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = xml.name().toString();
    if (name == QLatin1String("svg")) {
      EXPECT_EQ(xml.attributes().value(QLatin1String("viewBox")).toString(), QStringLiteral("0 0 32 32"));
      p.scale(size / 32.0, size / 32.0);
    } else if (name == QLatin1String("linearGradient")) {
      EXPECT_EQ(xml.attributes().value(QLatin1String("gradientUnits")).toString(), QStringLiteral("userSpaceOnUse"));
      gradientId = xml.attributes().value(QLatin1String("id")).toString();
      gradients[gradientId] = QLinearGradient(number("x1"), number("y1"), number("x2"), number("y2"));
    } else if (name == QLatin1String("stop")) {
      gradients[gradientId].setColorAt(
          number("offset"), QColor::fromString(xml.attributes().value(QLatin1String("stop-color")).toString()));
    } else if (name == QLatin1String("circle")) {
      p.setBrush(fill());
      p.drawEllipse(QPointF(number("cx"), number("cy")), number("r"), number("r"));
    } else if (name == QLatin1String("polygon")) {
      QPolygonF polygon;
      for (const QString &pair : xml.attributes().value(QLatin1String("points")).toString().split(QLatin1Char(' '))) {
        const QStringList xy = pair.split(QLatin1Char(','));
        if (xy.size() != 2) ADD_FAILURE() << "point " << pair.toStdString();
        polygon << QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
      }
      p.setBrush(fill());
      p.drawPolygon(polygon);
    } else if (name != QLatin1String("title") && name != QLatin1String("defs")) {
      ADD_FAILURE() << "unexpected element <" << name.toStdString() << ">";
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  return image;
}

TEST(ScalableIcon, WellFormedSvgThatDrawsTheLargestIcon) {
  const std::vector<uint8_t> bytes = readBytes(iconPath("nimbrel.svg"));
  const QByteArray svg(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
  const QImage drawn = drawSvg(svg, 256);
  const QImage png = readPng(iconPath("nimbrel-256.png"));
  ASSERT_EQ(png.size(), drawn.size());
  int differing = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) differing += near(drawn.pixel(x, y), png.pixel(x, y), 24) ? 0 : 1;
  EXPECT_LE(differing, 256) << "pixels where the SVG draws otherwise than the PNG";
}

}  // namespace
}  // namespace picture_test

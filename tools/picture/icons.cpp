#include "tools/picture/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace picture {

QImage applicationIcon() {
  // Drawn pixel by pixel: at 32 x 32 in one flat colour, every pixel of the
  // silhouette counts, and the opaque count is part of the icon's identity.
  static const char *const rows[32] = {
      ".....######################.....", "...##########################...", "..############################..",
      "..###......................###..", "..###......................###..", "..###......................###..",
      "..###......................###..", "..###......................###..", "..###......................###..",
      "..############################..", "..############################..", "..############################..",
      "..####..####..####..####..####..", "..####..####..####..####..####..", "..############################..",
      "..############################..", "..############################..", "..####..####..####..####..####..",
      "..####..####..####..####..####..", "..############################..", "..############################..",
      "..############################..", "..####..####..####..####..####..", "..####..####..####..####..####..",
      "..############################..", "..############################..", "..############################..",
      "..####..####..####..####..####..", "..####..####..####..####..####..", "...##########################...",
      ".....######################.....", "................................",
  };
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (rows[y][x] == '#') image.setPixel(x, y, qRgb(192, 192, 192));
  return image;
}

QImage windowIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);

  const QPointF centre(16, 16);
  // The ring: light grey where the light falls (upper left), dark elsewhere.
  QLinearGradient light(QPointF(4, 4), QPointF(24, 24));
  light.setColorAt(0.0, QColor(192, 192, 192));
  light.setColorAt(0.4, QColor(180, 180, 180));
  light.setColorAt(0.6, QColor(40, 40, 40));
  light.setColorAt(1.0, QColor(0, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawEllipse(centre, 15.5, 15.5);

  // The ring keeps at least two pixels at the small size.
  const double inner = size >= 32 ? 12.5 : 11;
  p.setBrush(QColor(0, 0, 128));
  p.drawEllipse(centre, inner, inner);

  // Hard edges for the star: at 16 colours a blended edge would only turn
  // its points grey.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::white);
  if (size >= 32) {
    // Eight points: long ones on the axes, short ones between.
    QPainterPath star;
    for (int i = 0; i < 16; ++i) {
      const double angle = -M_PI / 2 + i * M_PI / 8;
      const double radius = (i % 4 == 0) ? 10.5 : (i % 2 == 0 ? 6.5 : 3.2);
      const QPointF point = centre + QPointF(radius * qCos(angle), radius * qSin(angle));
      if (i == 0)
        star.moveTo(point);
      else
        star.lineTo(point);
    }
    star.closeSubpath();
    p.drawPath(star);
  } else {
    // Too small for slanted edges: the same star set pixel by pixel, a
    // cross with a heart and a spark between each pair of arms.
    p.resetTransform();
    p.drawRect(7, 3, 2, 10);
    p.drawRect(3, 7, 10, 2);
    p.drawRect(6, 6, 4, 4);
    for (const QPoint spark : {QPoint(5, 5), QPoint(10, 5), QPoint(5, 10), QPoint(10, 10)})
      p.drawRect(spark.x(), spark.y(), 1, 1);
  }
  p.end();
  return image;
}

}  // namespace picture

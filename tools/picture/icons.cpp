#include "tools/picture/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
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

namespace {

// The window icon's design on a 32-unit square, shared by the drawn sizes and
// the scalable document so that they cannot drift apart.
const QPointF kCentre(16, 16);
constexpr double kRingRadius = 15.5;
constexpr double kInnerRadius = 12.5;
const QColor kInnerBlue(0, 0, 128);

// The ring's light: grey where the light falls (upper left), dark elsewhere.
const QPointF kLightFrom(4, 4);
const QPointF kLightTo(24, 24);
struct LightStop {
  double at;
  QColor colour;
};
const LightStop kLightStops[] = {
    {0.0, QColor(192, 192, 192)},
    {0.4, QColor(180, 180, 180)},
    {0.6, QColor(40, 40, 40)},
    {1.0, QColor(0, 0, 0)},
};

// Eight points: long ones on the axes, short ones between.
QPolygonF starPoints() {
  QPolygonF star;
  for (int i = 0; i < 16; ++i) {
    const double angle = -M_PI / 2 + i * M_PI / 8;
    const double radius = (i % 4 == 0) ? 10.5 : (i % 2 == 0 ? 6.5 : 3.2);
    star << kCentre + QPointF(radius * qCos(angle), radius * qSin(angle));
  }
  return star;
}

}  // namespace

QImage windowIcon(int size, StarEdges edges) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);

  QLinearGradient light(kLightFrom, kLightTo);
  for (const LightStop &stop : kLightStops) light.setColorAt(stop.at, stop.colour);
  p.setPen(Qt::NoPen);
  p.setBrush(light);
  p.drawEllipse(kCentre, kRingRadius, kRingRadius);

  // The ring keeps at least two pixels at the small size.
  const double inner = size >= 32 ? kInnerRadius : 11;
  p.setBrush(kInnerBlue);
  p.drawEllipse(kCentre, inner, inner);

  p.setRenderHint(QPainter::Antialiasing, edges == StarEdges::Smooth);
  p.setBrush(Qt::white);
  if (size >= 32) {
    const QPolygonF points = starPoints();
    QPainterPath star(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) star.lineTo(points[i]);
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

QByteArray windowIconSvg() {
  // QString::arg writes numbers with a full stop whatever the locale.
  QString svg = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                    "  <title>Nimbrel</title>\n"
                    "  <defs>\n"
                    "    <linearGradient id=\"light\" gradientUnits=\"userSpaceOnUse\" "
                    "x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\">\n")
                    .arg(kLightFrom.x())
                    .arg(kLightFrom.y())
                    .arg(kLightTo.x())
                    .arg(kLightTo.y());
  for (const LightStop &stop : kLightStops)
    svg += QStringLiteral("      <stop offset=\"%1\" stop-color=\"%2\"/>\n").arg(stop.at).arg(stop.colour.name());
  svg += QStringLiteral("    </linearGradient>\n  </defs>\n");
  const QString circle = QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n");
  svg += circle.arg(kCentre.x()).arg(kCentre.y()).arg(kRingRadius).arg(QStringLiteral("url(#light)"));
  svg += circle.arg(kCentre.x()).arg(kCentre.y()).arg(kInnerRadius).arg(kInnerBlue.name());
  QStringList points;
  for (const QPointF point : starPoints()) points << QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
  svg += QStringLiteral("  <polygon points=\"%1\" fill=\"#ffffff\"/>\n</svg>\n").arg(points.join(QLatin1Char(' ')));
  return svg.toUtf8();
}

}  // namespace picture

#include "tools/picture/face.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace picture {

namespace {

const QColor kBodyPink(255, 88, 176);
const QColor kBodyRim(128, 24, 84);
const QColor kBodyOutline(92, 12, 60);
const QColor kDisplayTurquoise(64, 209, 192);
const QColor kDisplayFrame(30, 60, 70);

void paintGround(QPainter &p) {
  QLinearGradient ground(0, 0, 0, kFaceHeight);
  ground.setColorAt(0.0, QColor(255, 255, 0));
  ground.setColorAt(1.0, QColor(255, 120, 0));
  p.fillRect(QRect(0, 0, kFaceWidth, kFaceHeight), ground);

  // Lighter swirls: loose spirals in a pale yellow, laid over the whole
  // ground; the body hides most of them. The bottom corners stay clear for
  // the window's web address and credit lines.
  struct Swirl {
    QPointF centre;
    double turns;
    double radius;
    double phase;
  };
  static const Swirl swirls[] = {
      {{478, 40}, 2.2, 22, 0.0}, {{486, 150}, 2.0, 18, 1.7}, {{474, 262}, 2.4, 24, 3.1}, {{488, 368}, 1.8, 16, 0.9},
      {{250, 9}, 1.4, 30, 2.2},  {{330, 412}, 1.5, 26, 4.0}, {{160, 410}, 1.3, 24, 5.1}, {{40, 310}, 2.1, 22, 2.8},
      {{12, 180}, 1.8, 18, 0.4}, {{466, 208}, 1.1, 12, 4.4}, {{92, 10}, 1.0, 12, 5.6},   {{250, 414}, 1.2, 14, 1.1},
  };
  p.setBrush(Qt::NoBrush);
  for (const Swirl &s : swirls) {
    QPainterPath spiral;
    const int steps = int(s.turns * 64);
    for (int i = 0; i <= steps; ++i) {
      const double t = double(i) / steps;
      const double angle = s.phase + t * s.turns * 2 * M_PI;
      const QPointF point = s.centre + QPointF(qCos(angle), qSin(angle)) * (s.radius * t);
      if (i == 0)
        spiral.moveTo(point);
      else
        spiral.lineTo(point);
    }
    p.setPen(QPen(QColor(255, 255, 190, 110), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spiral);
    p.setPen(QPen(QColor(255, 255, 240, 120), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spiral);
  }
}

// The body's outline: a rounded slab with a dip along its top between two
// lobes, its edge rippled like a hand-cut card. The result is fitted to the
// body's exact extent.
QPainterPath bodyOutline() {
  QPainterPath base;  // on a 100 x 100 square
  base.moveTo(9, 0);
  base.cubicTo(30, 0, 34, 2.5, 50, 2.5);
  base.cubicTo(66, 2.5, 70, 0, 91, 0);
  base.quadTo(100, 0, 100, 9);
  base.lineTo(100, 91);
  base.quadTo(100, 100, 91, 100);
  base.lineTo(9, 100);
  base.quadTo(0, 100, 0, 91);
  base.lineTo(0, 9);
  base.quadTo(0, 0, 9, 0);
  base.closeSubpath();
  // Stretch the unit shape to the body's proportions before rippling it,
  // so the ripple has the same size on every side.
  const QPainterPath shape = QTransform::fromScale(3.5, 3.78).map(base);

  const double length = shape.length();
  const int samples = 900;
  QPolygonF rippled;
  for (int i = 0; i < samples; ++i) {
    const double s = double(i) / samples;
    const QPointF point = shape.pointAtPercent(s);
    const double angle = qDegreesToRadians(shape.angleAtPercent(s));
    // Outward normal of a clockwise (on screen) outline.
    const QPointF normal(-qSin(angle), -qCos(angle));
    const double wave = 2.2 * qSin(2 * M_PI * s * length / 46.0);
    rippled << point + normal * wave;
  }
  QPainterPath path;
  path.addPolygon(rippled);
  path.closeSubpath();

  const QRectF have = path.boundingRect();
  const QRectF want(99.2, 18.2, 350.6, 378.6);
  QTransform fit;
  fit.translate(want.left(), want.top());
  fit.scale(want.width() / have.width(), want.height() / have.height());
  fit.translate(-have.left(), -have.top());
  return fit.map(path);
}

void paintBody(QPainter &p) {
  const QPainterPath outline = bodyOutline();
  // The slab's thickness shows below and to the right.
  p.setPen(Qt::NoPen);
  for (int i = 8; i >= 1; --i) {
    p.setBrush(i == 8 ? kBodyOutline : kBodyRim);
    p.drawPath(outline.translated(i * 7.0 / 8, i));
  }
  p.setBrush(kBodyPink);
  p.drawPath(outline);

  p.save();
  p.setClipPath(outline);
  // A soft sheen along the upper left edge.
  p.setPen(QPen(QColor(255, 170, 215, 150), 7));
  p.setBrush(Qt::NoBrush);
  p.drawPath(outline.translated(4, 4));
  p.setPen(QPen(kBodyPink, 8));
  p.drawPath(outline.translated(9, 9));
  p.setPen(QPen(kBodyOutline, 4.5));
  p.drawPath(outline);
  p.restore();
}

// The display window: arched top and bottom, sides drawn slightly in, like
// an old screen. Points go round it clockwise; the curve passes through each.
QPainterPath displayOutline() {
  const QPointF points[] = {
      // Top arch and right side.
      {276, 55.3},
      {330, 58},
      {370, 63.6},
      {400, 69.8},
      {413, 74},
      {419.5, 78.5},
      {420.6, 83},
      {417.5, 92},
      {411, 101},
      {408.6, 111},
      {411, 121},
      {418, 132},
      {422.6, 143},
      // Bottom arch.
      {420.5, 148.5},
      {413, 151.3},
      {380, 153.8},
      {330, 155.8},
      {276, 156.6},
      {222, 155.8},
      {172, 153.8},
      {141, 151.3},
      {133.5, 148.5},
      // Left side and back to the top.
      {131.4, 143},
      {134, 132},
      {140.2, 121},
      {142.4, 111},
      {140.2, 101},
      {134.5, 92},
      {131.4, 83},
      {132.5, 78.5},
      {139, 74},
      {152, 69.8},
      {182, 63.6},
      {222, 58},
  };
  const int n = int(std::size(points));
  QPainterPath path(points[0]);
  for (int i = 0; i < n; ++i) {
    // Catmull-Rom through the points, as cubic Béziers.
    const QPointF p0 = points[(i + n - 1) % n], p1 = points[i], p2 = points[(i + 1) % n], p3 = points[(i + 2) % n];
    path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
  }
  path.closeSubpath();
  return path;
}

void paintDisplay(QPainter &p) {
  const QPainterPath window = displayOutline();
  p.setPen(QPen(kDisplayFrame, 4));
  p.setBrush(Qt::NoBrush);
  p.drawPath(window);
  p.setPen(Qt::NoPen);
  p.setBrush(kDisplayTurquoise);
  p.drawPath(window);

  // A thin inner shadow under the top edge, so the glass sits in the body.
  p.save();
  p.setClipPath(window);
  p.setPen(QPen(QColor(20, 110, 110, 90), 5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(window.translated(0, 3));
  p.restore();

  // A glint on the glass, in the corner the display's digits never reach.
  QPainterPath glint(QPointF(139, 102));
  glint.cubicTo(139, 88, 146, 74, 176, 66);
  p.setPen(QPen(QColor(255, 255, 255, 150), 3.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(glint);
  p.setPen(QPen(QColor(255, 255, 255, 110), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawPoint(QPointF(140, 110));
}

// A solar strip above the display, as on any pocket calculator.
void paintSolarStrip(QPainter &p) {
  const QRectF strip(244, 37, 64, 11);
  p.setPen(QPen(kBodyOutline, 1.6));
  p.setBrush(QColor(78, 52, 66));
  p.drawRoundedRect(strip, 3, 3);
  p.setPen(QPen(QColor(130, 96, 112), 1));
  for (int i = 1; i < 4; ++i)
    p.drawLine(QPointF(strip.left() + i * 16, strip.top() + 2), QPointF(strip.left() + i * 16, strip.bottom() - 2));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 60));
  p.drawRoundedRect(QRectF(strip.left() + 2, strip.top() + 2, strip.width() - 4, 3), 1.5, 1.5);
}

// The little loudspeaker the calculator talks through, below the keys.
void paintSpeaker(QPainter &p) {
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 9 - row; ++i) {
      const QPointF hole(252 + row * 3 + i * 6, 378.5 + row * 6);
      p.setBrush(QColor(255, 150, 205));
      p.drawEllipse(hole + QPointF(0.6, 0.8), 2, 2);
      p.setBrush(QColor(120, 18, 78));
      p.drawEllipse(hole, 2, 2);
    }
  }
}

void paintLogo(QPainter &p, const FaceFonts &fonts) {
  const QPointF centre(47.5, 44);
  p.setPen(QPen(QColor(120, 200, 255), 4));
  p.setBrush(QColor(20, 70, 200));
  p.drawEllipse(centre, 30, 30);
  p.setPen(QPen(QColor(10, 30, 110), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, 32, 32);

  QFont big(fonts.latin);
  big.setPixelSize(44);
  big.setBold(true);
  paintEdged(p, centredText(QStringLiteral("N"), big, centre), QColor(255, 236, 20), QColor(10, 30, 110), 3);

  QFont small(fonts.latin);
  small.setPixelSize(14);
  small.setBold(true);
  paintEdged(p, centredText(QStringLiteral("Nimbrel"), small, QPointF(centre.x(), 84)), QColor(20, 70, 200),
             QColor(150, 215, 255), 3);
}

}  // namespace

void paintEdged(QPainter &p, const QPainterPath &shape, const QColor &fill, const QColor &edge, double edgeWidth) {
  p.setPen(QPen(edge, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(shape);
}

QPainterPath centredText(const QString &text, const QFont &font, QPointF centre) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF ink = path.boundingRect();
  return QTransform::fromTranslate(centre.x() - ink.center().x(), centre.y() - ink.center().y()).map(path);
}

QImage paintFace(const FaceFonts &fonts, int scale) {
  QImage image(kFaceWidth * scale, kFaceHeight * scale, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (scale != 1) p.scale(scale, scale);
  paintGround(p);
  paintLogo(p, fonts);
  paintBody(p);
  paintSolarStrip(p);
  paintDisplay(p);
  paintSpeaker(p);
  paintKeys(p, fonts);
  paintFigure(p);
  p.end();
  return image;
}

}  // namespace picture

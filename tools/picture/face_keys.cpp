/*
 * Holds the keypad's layout table and paints the keys from it. paintKeys walks the table, and
 * paintKey builds each key from back to front: shadow, outlined oval, rim, gloss, then the legend.
 * The legend is either text turned into a path or a sign built from bars and dots, and both go
 * through paintEdged, so they get the same cartoon edge.
 */
#include "tools/picture/face.h"

#include <QPainterPath>

namespace picture {

namespace {
// Both corners are inclusive, as in QRect itself: x from 136 to 196 gives a width of 61, not 60.
QRect span(int x0, int x1, int y0, int y1) { return QRect(QPoint(x0, y0), QPoint(x1, y1)); }

const QColor kDigitBlue(27, 117, 253);
const QColor kOperatorOrange(255, 181, 36);
const QColor kEqualsGreen(98, 242, 49);
const QColor kKeyOutline(40, 18, 48);
const QColor kLegendEdge(30, 24, 60);
const QColor kClearLegend(18, 70, 225);

QColor keyColour(KeyKind kind) {
  switch (kind) {
    case KeyKind::Digit:
      return kDigitBlue;
    case KeyKind::Equals:
      return kEqualsGreen;
    case KeyKind::Operator:
    case KeyKind::Clear:
      return kOperatorOrange;
  }
  // Reached only by a value outside the enumeration, since the switch handles every KeyKind.
  return kDigitBlue;
}

// A rounded bar, the stroke every operator sign is made of.
QPainterPath bar(QPointF centre, double length, double thickness, double degrees) {
  QPainterPath path;
  path.addRoundedRect(QRectF(-length / 2, -thickness / 2, length, thickness), thickness / 2, thickness / 2);
  // The bar is built around the origin, and QTransform applies the last call first: it turns about
  // its own middle and then moves to the centre.
  QTransform t;
  t.translate(centre.x(), centre.y());
  t.rotate(degrees);
  return t.map(path);
}

QPainterPath dot(QPointF centre, double radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

// Overlapping parts are united into one outline, so the edge stroke draws no line across the
// middle of a plus or a times sign. The bars of the equals sign stay apart: their gap is 9 - 5.5 =
// 3.5 units, which the dark edges, 1.75 from each bar, just fill. Legend::Text has no sign and
// yields an empty path.
QPainterPath signPath(Legend legend, QPointF c) {
  constexpr double len = 20, thick = 5.5;
  switch (legend) {
    case Legend::Plus:
      return bar(c, len, thick, 0).united(bar(c, len, thick, 90));
    case Legend::Minus:
      return bar(c, len, thick, 0);
    case Legend::Times:
      return bar(c, len, thick, 45).united(bar(c, len, thick, -45));
    case Legend::Divide:
      return bar(c, len, thick, 0).united(dot(c + QPointF(0, -7.5), 3.2)).united(dot(c + QPointF(0, 7.5), 3.2));
    case Legend::Equals:
      return bar(c + QPointF(0, -4.5), len, thick, 0).united(bar(c + QPointF(0, 4.5), len, thick, 0));
    case Legend::Text:
      break;
  }
  return {};
}

void paintShadow(QPainter &p, const QRectF &oval) {
  // A soft shadow down and to the right: stacked translucent ovals, widest
  // and faintest first.
  p.setPen(Qt::NoPen);
  // The first oval is grown by 3.2 units on each side with alpha 26, the last is not grown and has
  // alpha 58. The overlaps add up, so the shadow is darkest in the middle.
  for (int i = 4; i >= 0; --i) {
    p.setBrush(QColor(70, 0, 40, 26 + 8 * (4 - i)));
    p.drawEllipse(oval.translated(3, 4).adjusted(-i * 0.8, -i * 0.8, i * 0.8, i * 0.8));
  }
}

void paintKey(QPainter &p, const KeyArt &key, const FaceFonts &fonts) {
  const QRectF oval(key.bounds.x(), key.bounds.y(), key.bounds.width(), key.bounds.height());
  paintShadow(p, oval);

  const QColor colour = keyColour(key.kind);
  // Insetting by half of the 2-unit pen puts the outline's outer edge exactly on the key's bounds.
  const QRectF body = oval.adjusted(1, 1, -1, -1);
  p.setPen(QPen(kKeyOutline, 2));
  p.setBrush(colour);
  p.drawEllipse(body);

  // A lighter rim low on the key and a gloss high on it make it round.
  p.setPen(Qt::NoPen);
  p.setBrush(colour.darker(110));
  p.save();
  // A region is whole pixels: it is made in device pixels, so that on the
  // larger face the clip follows the oval as finely as the oval itself.
  const QTransform toDevice = p.worldTransform();
  p.resetTransform();
  p.setClipRegion(QRegion(toDevice.mapRect(body).toAlignedRect(), QRegion::Ellipse));
  // The clip stays where it was set in device pixels, while the paths below are in face units
  // again and need the scale back.
  p.setWorldTransform(toDevice);
  QPainterPath lower;
  lower.addEllipse(body.adjusted(2, 2, -2, -2));
  QPainterPath raised;
  // This is the lower oval moved up by 3 units, so subtracting it leaves a crescent, 3 units thick
  // at the bottom and thinning to nothing at the sides.
  raised.addEllipse(body.adjusted(2, -1, -2, -5));
  p.drawPath(lower.subtracted(raised));
  p.restore();
  // The gradient runs straight down and fades out at 45% of the height. The gloss oval ends before
  // that: on a key 39 high, at about 16 against 17.6.
  QLinearGradient gloss(oval.topLeft(), QPointF(oval.left(), oval.top() + oval.height() * 0.45));
  gloss.setColorAt(0, QColor(255, 255, 255, 170));
  gloss.setColorAt(1, QColor(255, 255, 255, 0));
  p.setBrush(gloss);
  p.drawEllipse(QRectF(oval.left() + oval.width() * 0.16, oval.top() + 3.5, oval.width() * 0.5, oval.height() * 0.32));

  const QPointF centre = oval.center();
  // The clear key is chosen by its kind, not its legend, because it needs the Arabic font and its
  // text is UTF-8, which the Latin-1 path below would garble.
  if (key.kind == KeyKind::Clear) {
    QFont font(fonts.arabic);
    font.setPixelSize(28);
    font.setBold(true);
    paintEdged(p, centredText(QString::fromUtf8(key.text), font, centre), kClearLegend, QColor(8, 28, 110), 1.6);
    return;
  }
  QFont font(fonts.latin);
  font.setPixelSize(28);
  font.setBold(true);
  const QPainterPath legend = key.legend == Legend::Text ? centredText(QString::fromLatin1(key.text), font, centre)
                                                         : signPath(key.legend, centre);
  paintEdged(p, legend, Qt::white, kLegendEdge, 3.5);
}

}  // namespace

// Legend::Text entries must have a text, as paintKey reads it; the sign entries never use theirs
// and hold nullptr. The bounds are inclusive pixels of the unscaled face, and their sizes differ
// by a pixel here and there.
const std::array<KeyArt, 16> kKeys = {{
    {span(136, 196, 177, 215), KeyKind::Digit, Legend::Text, "1"},
    {span(208, 269, 177, 215), KeyKind::Digit, Legend::Text, "2"},
    {span(282, 342, 177, 215), KeyKind::Digit, Legend::Text, "3"},
    {span(355, 415, 177, 215), KeyKind::Operator, Legend::Plus, nullptr},
    {span(136, 196, 227, 264), KeyKind::Digit, Legend::Text, "4"},
    {span(208, 269, 227, 264), KeyKind::Digit, Legend::Text, "5"},
    {span(282, 342, 227, 264), KeyKind::Digit, Legend::Text, "6"},
    {span(355, 415, 227, 264), KeyKind::Operator, Legend::Minus, nullptr},
    {span(136, 196, 277, 315), KeyKind::Digit, Legend::Text, "7"},
    {span(208, 269, 277, 315), KeyKind::Digit, Legend::Text, "8"},
    {span(282, 342, 277, 314), KeyKind::Digit, Legend::Text, "9"},
    {span(355, 415, 277, 314), KeyKind::Operator, Legend::Times, nullptr},
    {span(135, 195, 328, 365), KeyKind::Clear, Legend::Text, "مسح"},
    {span(208, 269, 327, 364), KeyKind::Digit, Legend::Text, "0"},
    {span(282, 342, 327, 364), KeyKind::Equals, Legend::Equals, nullptr},
    {span(355, 415, 327, 364), KeyKind::Operator, Legend::Divide, nullptr},
}};

// The shadows reach at most 7.2 units past a key and the gaps are at least 11, so the table's
// order does not affect the picture.
void paintKeys(QPainter &p, const FaceFonts &fonts) {
  for (const KeyArt &key : kKeys) paintKey(p, key, fonts);
}

}  // namespace picture

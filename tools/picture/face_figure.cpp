/*
 * Paints the waving cartoon figure at the left of the face as vector shapes with dark ink
 * outlines. paintFigure runs four steps from back to front, and the later ones cover joins left by
 * the earlier ones. The steps share only the painter, whose pen and brush they leave changed, so
 * each step sets its own before it draws.
 */
#include "tools/picture/face.h"

#include <QPainterPath>

namespace picture {

namespace {

const QColor kInk(45, 28, 36);
const QColor kSkin(255, 208, 160);
const QColor kHair(120, 62, 24);
const QColor kShirt(60, 190, 90);
const QColor kShirtStripe(250, 250, 235);
const QColor kTrousers(40, 70, 160);
const QColor kShoe(215, 35, 45);

QPen inkPen(double width = 2.2) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The pen is centred on the path, so half of the ink, 1.1 units at the default width, lies outside
// the shape. Neighbouring shapes must allow for that overhang.
void fillInked(QPainter &p, const QPainterPath &path, const QColor &colour) {
  p.setPen(inkPen());
  p.setBrush(colour);
  p.drawPath(path);
}

// A limb as a thick rounded stroke along a path, ink first, then colour.
void limb(QPainter &p, const QPainterPath &path, double width, const QColor &colour) {
  p.setBrush(Qt::NoBrush);
  // The extra 4.4 leaves 2.2 units of ink showing on either side once the colour is stroked over
  // it, the same as inkPen's default width.
  p.setPen(QPen(kInk, width + 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}

QPainterPath ellipse(QPointF centre, double rx, double ry) {
  QPainterPath path;
  path.addEllipse(centre, rx, ry);
  return path;
}

void paintLegsAndShoes(QPainter &p) {
  QPainterPath left(QPointF(48, 300));
  left.cubicTo(47, 330, 45, 355, 43, 384);
  QPainterPath right(QPointF(71, 300));
  right.cubicTo(73, 330, 76, 355, 78, 384);
  limb(p, left, 19, kTrousers);
  limb(p, right, 19, kTrousers);
  // White socks.
  p.setPen(inkPen(1.6));
  // The socks go over the trouser ends at y 384, and the shoes, which start at y 386, then cover
  // the socks' lower edge at 388.
  p.setBrush(kShirtStripe);
  p.drawRoundedRect(QRectF(35, 378, 16, 10), 3, 3);
  p.drawRoundedRect(QRectF(70, 378, 16, 10), 3, 3);

  // The mirror below maps x to 122 - x, so this shoe's inner edge at 50 lands at 72 and its sole's
  // end at 26 lands at 96.
  QPainterPath leftShoe;
  leftShoe.moveTo(50, 386);
  leftShoe.cubicTo(52, 398, 48, 404, 40, 404);
  leftShoe.lineTo(26, 404);
  leftShoe.cubicTo(20, 404, 20, 394, 28, 391);
  leftShoe.cubicTo(32, 389, 34, 386, 36, 386);
  leftShoe.closeSubpath();
  // The right shoe is the left one, mirrored about the figure's middle.
  const QPainterPath rightShoe = QTransform(-1, 0, 0, 1, 122, 0).map(leftShoe);
  fillInked(p, leftShoe, kShoe);
  fillInked(p, rightShoe, kShoe);
  p.setPen(QPen(QColor(255, 150, 150), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(27, 395), QPointF(34, 393));
  p.drawLine(QPointF(90, 393), QPointF(96, 395));
}

void paintTorso(QPainter &p) {
  // Short trousers' top, then the shirt over it.
  QPainterPath hips;
  hips.moveTo(36, 268);
  hips.lineTo(84, 268);
  hips.cubicTo(85, 285, 83, 298, 82, 306);
  hips.lineTo(38, 306);
  hips.cubicTo(37, 298, 35, 285, 36, 268);
  hips.closeSubpath();
  // Painted after the legs, the hips hide the rounded tops of both limbs, which start at y 300.
  // The shirt's hem then covers the hips' upper edge.
  fillInked(p, hips, kTrousers);

  QPainterPath shirt;
  shirt.moveTo(46, 180);
  shirt.cubicTo(52, 186, 68, 186, 74, 180);
  shirt.cubicTo(84, 184, 90, 192, 90, 204);
  shirt.lineTo(88, 276);
  shirt.cubicTo(70, 281, 50, 281, 32, 276);
  shirt.lineTo(30, 204);
  shirt.cubicTo(30, 192, 36, 184, 46, 180);
  shirt.closeSubpath();
  fillInked(p, shirt, kShirt);
  p.save();
  p.setClipPath(shirt);
  p.setPen(Qt::NoPen);
  p.setBrush(kShirtStripe);
  // The bars are wider than the shirt and rely on the clip to end at its sides. They also cover
  // the inner half of its ink, which is why the outline is stroked again afterwards.
  for (int y = 206; y < 280; y += 18) p.drawRect(QRectF(20, y, 80, 6));
  p.restore();
  p.setPen(inkPen());
  p.setBrush(Qt::NoBrush);
  p.drawPath(shirt);
  // Collar.
  QPainterPath collar;
  collar.moveTo(46, 180);
  collar.lineTo(53, 192);
  collar.lineTo(60, 185);
  collar.lineTo(67, 192);
  collar.lineTo(74, 180);
  // The collar path is left open: the fill closes it along the neck, but no ink line is drawn
  // there.
  p.setBrush(kShirtStripe);
  p.drawPath(collar);
}

void paintArms(QPainter &p) {
  // The left arm hangs; the right one is raised, waving towards the keys.
  QPainterPath hanging(QPointF(34, 198));
  hanging.cubicTo(26, 220, 24, 240, 26, 262);
  limb(p, hanging, 12, kShirt);
  // The hand comes after the sleeve so that it covers the sleeve's rounded end.
  fillInked(p, ellipse(QPointF(27, 268), 7, 8), kSkin);

  QPainterPath raised(QPointF(84, 200));
  raised.cubicTo(94, 196, 100, 186, 100, 167);
  limb(p, raised, 12, kShirt);
  fillInked(p, ellipse(QPointF(99, 158), 7.5, 8.5), kSkin);
  // Fingers spread in a wave.
  p.setPen(inkPen(1.4));
  p.drawLine(QPointF(93, 153), QPointF(91, 148));
  p.drawLine(QPointF(99, 150), QPointF(99, 145));
  p.drawLine(QPointF(105, 153), QPointF(107, 148));
}

void paintHead(QPainter &p) {
  const QPointF centre(60, 140);
  // Neck and ears behind the face.
  fillInked(p, ellipse(QPointF(60, 176), 8, 8), kSkin);
  fillInked(p, ellipse(QPointF(31, 145), 6, 8), kSkin);
  fillInked(p, ellipse(QPointF(89, 145), 6, 8), kSkin);
  // The face spans x 31 to 89, exactly the centres of the two ears, so painting it after them
  // leaves only their outer halves in view.
  fillInked(p, ellipse(centre, 29, 31), kSkin);

  // Hair: a tousled cap with a cowlick on top.
  QPainterPath hair;
  hair.moveTo(31, 140);
  hair.cubicTo(28, 118, 40, 106, 56, 105);
  hair.cubicTo(58, 96, 66, 94, 70, 98);
  hair.cubicTo(66, 100, 64, 103, 66, 106);
  hair.cubicTo(82, 108, 92, 120, 89, 140);
  hair.cubicTo(84, 130, 78, 124, 70, 122);
  hair.cubicTo(66, 128, 58, 128, 54, 122);
  hair.cubicTo(46, 126, 40, 130, 31, 140);
  hair.closeSubpath();
  fillInked(p, hair, kHair);

  // Eyes with a spark of light, brows, cheeks and a wide smile.
  for (double x : {49.0, 71.0}) {
    fillInked(p, ellipse(QPointF(x, 141), 6, 7.5), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(x + 1.5, 142.5), 3.4, 4.2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x + 2.6, 140.8), 1.2, 1.2);
    p.setPen(inkPen(1.8));
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: from 30 to 150
    // degrees is the top of the ellipse, which makes the brow.
    p.drawArc(QRectF(x - 6, 128, 12, 6), 30 * 16, 120 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 120, 130, 120));
  p.drawEllipse(QPointF(41, 154), 5.5, 3.5);
  p.drawEllipse(QPointF(79, 154), 5.5, 3.5);
  fillInked(p, ellipse(QPointF(60, 150), 3, 2.4), QColor(240, 160, 120));

  QPainterPath mouth;
  mouth.moveTo(47, 157);
  mouth.cubicTo(52, 170, 68, 170, 73, 157);
  mouth.cubicTo(64, 160, 56, 160, 47, 157);
  mouth.closeSubpath();
  fillInked(p, mouth, QColor(150, 30, 50));
  p.save();
  // The tongue's ellipse reaches y 171, below the lower lip at about 167, so the clip keeps just
  // its upper part.
  p.setClipPath(mouth);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 130, 140));
  p.drawEllipse(QPointF(60, 167), 7, 4);
  p.restore();
}

}  // namespace

// The order matters: the torso covers the leg tops, the sleeves lie over the shirt, and the neck
// overlaps the collar.
void paintFigure(QPainter &p) {
  paintLegsAndShoes(p);
  paintTorso(p);
  paintArms(p);
  paintHead(p);
}

}  // namespace picture

#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>
#include <array>

#include "face/layout.h"

namespace picture {

// The window's client area and one column more, so that none of the window's
// own grey shows beside the picture.
constexpr int kFaceWidth = nimbrel::face::kFaceWidth + 1;
constexpr int kFaceHeight = nimbrel::face::kFaceHeight;

// The font families the face is lettered with, registered from their files
// so that no fontconfig substitution changes the artwork.
struct FaceFonts {
  QString latin;   // bold sans for digits and the logo
  QString arabic;  // bold naskh for the clear key
};

enum class KeyKind { Digit, Operator, Clear, Equals };
enum class Legend { Text, Plus, Minus, Times, Divide, Equals };

struct KeyArt {
  QRect bounds;  // the oval, its dark outline included
  KeyKind kind;
  Legend legend;
  const char *text;  // for Legend::Text
};

// The keypad row by row. The window's click rectangles (face/layout.h) lie
// over these ovals, each a little inside or beside its own; the picture tests
// hold every painted key under its rectangle.
extern const std::array<KeyArt, 16> kKeys;

// The face at `scale` times its size (1 or 2), painted from the same vector
// drawing through a scaled painter, so the larger one is sharper, not blown up.
QImage paintFace(const FaceFonts &fonts, int scale = 1);

// Lettering and signs are cartoon-style: a dark (or light) edge stroked round
// the shape, then the shape filled over the inner half of that edge.
void paintEdged(QPainter &p, const QPainterPath &shape, const QColor &fill, const QColor &edge, double edgeWidth);

// Text as a path centred on its ink, not on its advance, so every legend sits
// in the middle of its key whatever the font's side bearings.
QPainterPath centredText(const QString &text, const QFont &font, QPointF centre);

// The parts of the face, in painting order (face.cpp, face_keys.cpp,
// face_figure.cpp).
void paintKeys(QPainter &p, const FaceFonts &fonts);
void paintFigure(QPainter &p);

}  // namespace picture

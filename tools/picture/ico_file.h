#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <array>

namespace picture {

// The sixteen colours every 4-bit icon of the desktop shares, in palette order.
extern const std::array<QRgb, 16> kStandardPalette;

// The palette index nearest to an opaque colour.
int nearestPaletteIndex(QRgb colour);

enum class DirectoryDepth {
  Stated,  // the directory repeats 1 plane and 4 bits from the bitmaps
  Zero,    // the directory leaves planes and bit count at 0
};

// Writes square ARGB images as one 16-colour icon file. A pixel with alpha of
// 128 or more is opaque and takes the nearest palette colour; any other pixel
// is transparent (set in the AND mask, colour index 0).
QByteArray encodeIco16(const QList<QImage> &images, DirectoryDepth depth);

}  // namespace picture

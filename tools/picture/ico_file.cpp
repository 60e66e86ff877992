/*
 * Builds a 16-colour icon file in memory. Each image is first encoded on its own as a header, the
 * palette, 4-bit colour rows and a 1-bit transparency mask, because the directory ahead of the
 * data must state every encoded size and offset. The encoded images then follow in directory
 * order. Images must be square, since only the width is read.
 */
#include "tools/picture/ico_file.h"

#include "sound/le_bytes.h"

#include <climits>

namespace picture {

const std::array<QRgb, 16> kStandardPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

int nearestPaletteIndex(QRgb colour) {
  int best = 0;
  int bestDistance = INT_MAX;
  for (int i = 0; i < int(kStandardPalette.size()); ++i) {
    const int dr = qRed(colour) - qRed(kStandardPalette[i]);
    const int dg = qGreen(colour) - qGreen(kStandardPalette[i]);
    const int db = qBlue(colour) - qBlue(kStandardPalette[i]);
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so a tie keeps the lower index: (64, 64, 64) is 12288 from both black and mid
    // grey, and gives 0.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

namespace {

constexpr int kInfoHeaderBytes = 40;
constexpr int kDirectoryEntryBytes = 16;

// Both row sizes round up to whole 32-bit units: 16 pixels take 8 bytes of colour, but still 4
// bytes of mask.
int colourRowBytes(int size) { return ((size * 4 + 31) / 32) * 4; }
int maskRowBytes(int size) { return ((size + 31) / 32) * 4; }

QByteArray encodeImage(const QImage &source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int size = image.width();
  const int colourBytes = colourRowBytes(size) * size;
  const int maskBytes = maskRowBytes(size) * size;

  QByteArray out;
  nimbrel::PutLe32(out, kInfoHeaderBytes);
  nimbrel::PutLe32(out, quint32(size));
  nimbrel::PutLe32(out, quint32(size * 2));  // colour and AND mask stacked
  nimbrel::PutLe16(out, 1);
  nimbrel::PutLe16(out, 4);
  nimbrel::PutLe32(out, 0);
  nimbrel::PutLe32(out, quint32(colourBytes + maskBytes));
  nimbrel::PutLe32(out, 0);
  nimbrel::PutLe32(out, 0);
  nimbrel::PutLe32(out, 0);
  nimbrel::PutLe32(out, 0);
  for (QRgb c : kStandardPalette) {
    out.append(char(qBlue(c)));
    out.append(char(qGreen(c)));
    out.append(char(qRed(c)));
    out.append('\0');
  }

  // Zero-filled so that pixels can be ORed in; a transparent pixel keeps index 0 and an opaque one
  // a clear mask bit.
  QByteArray colour(colourBytes, '\0');
  QByteArray mask(maskBytes, '\0');
  for (int y = 0; y < size; ++y) {
    const int row = size - 1 - y;  // bottom-up
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) {
      if (qAlpha(line[x]) >= 128) {
        const int index = nearestPaletteIndex(line[x]);
        char &byte = colour[row * colourRowBytes(size) + x / 2];
        // The left pixel of each pair takes the high half: indices 7 and 4 make 0x74.
        byte = char(byte | (x % 2 == 0 ? index << 4 : index));
      } else {
        char &bits = mask[row * maskRowBytes(size) + x / 8];
        // The leftmost pixel is the top bit: x = 10 sets 0x20 in the row's second byte.
        bits = char(bits | (0x80 >> (x % 8)));
      }
    }
  }
  out.append(colour);
  out.append(mask);
  return out;
}

}  // namespace

QByteArray encodeIco16(const QList<QImage> &images, DirectoryDepth depth) {
  QList<QByteArray> encoded;
  for (const QImage &image : images) encoded.append(encodeImage(image));

  QByteArray out;
  nimbrel::PutLe16(out, 0);
  nimbrel::PutLe16(out, 1);  // an icon, not a cursor
  nimbrel::PutLe16(out, quint16(images.size()));
  // Data starts after the 6-byte header and all entries. For a 32 and a 16 pixel image that is 38;
  // the first encodes to 744 bytes, so the second starts at 782.
  quint32 offset = 6 + kDirectoryEntryBytes * quint32(images.size());
  for (int i = 0; i < images.size(); ++i) {
    const int size = images[i].width();
    out.append(char(size));
    out.append(char(size));
    out.append(char(16));  // colours
    out.append('\0');
    nimbrel::PutLe16(out, depth == DirectoryDepth::Stated ? 1 : 0);
    nimbrel::PutLe16(out, depth == DirectoryDepth::Stated ? 4 : 0);
    nimbrel::PutLe32(out, quint32(encoded[i].size()));
    nimbrel::PutLe32(out, offset);
    offset += quint32(encoded[i].size());
  }
  for (const QByteArray &bytes : encoded) out.append(bytes);
  return out;
}

}  // namespace picture

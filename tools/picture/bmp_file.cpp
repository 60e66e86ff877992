/*
 * Encodes a QImage in memory as an uncompressed 24-bit BMP: a 14-byte file header, a 40-byte info
 * header, then the pixels. The sizes are worked out before the first byte is appended, because
 * both headers state them ahead of the pixel data.
 */
#include "tools/picture/bmp_file.h"

#include "tools/picture/le_bytes.h"

namespace picture {

namespace {
constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr quint32 kPixelsPerMetre = 3779;  // 96 dots per inch
}  // namespace

QByteArray encodeBmp24(const QImage &image) {
  // RGB32 holds one 32-bit QRgb per pixel, which the scan-line cast in the pixel loop relies on.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int width = rgb.width();
  const int height = rgb.height();
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
  // ~3 gives 16, so one zero byte ends the row.
  const int rowBytes = (width * 3 + 3) & ~3;
  const quint32 pixelBytes = quint32(rowBytes) * quint32(height);
  const quint32 offset = kFileHeaderBytes + kInfoHeaderBytes;

  QByteArray out;
  out.reserve(int(offset + pixelBytes));
  out.append("BM", 2);
  putU32(out, offset + pixelBytes);
  putU16(out, 0);
  putU16(out, 0);
  putU32(out, offset);

  putU32(out, kInfoHeaderBytes);
  putU32(out, quint32(width));
  putU32(out, quint32(height));  // positive: rows run bottom-up
  putU16(out, 1);                // planes
  putU16(out, 24);               // bits per pixel
  putU32(out, 0);                // no compression
  putU32(out, pixelBytes);
  putU32(out, kPixelsPerMetre);
  putU32(out, kPixelsPerMetre);
  putU32(out, 0);  // colours used: none, there is no palette
  putU32(out, 0);  // important colours

  for (int y = height - 1; y >= 0; --y) {
    const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      out.append(char(qBlue(line[x])));
      out.append(char(qGreen(line[x])));
      out.append(char(qRed(line[x])));
    }
    for (int pad = width * 3; pad < rowBytes; ++pad) out.append('\0');
  }
  return out;
}

}  // namespace picture

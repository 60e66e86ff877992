/*
 * Builds a complete BMP in memory by appending the file header, the info header and the pixel rows
 * to one buffer. The headers go first and state the sizes, so these are worked out from the
 * image's width and height before anything is written.
 */
#include "tools/picture/bmp_file.h"

#include "sound/le_bytes.h"

namespace picture {

namespace {
constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr quint32 kPixelsPerMetre = 3779;  // 96 dots per inch
}  // namespace

QByteArray encodeBmp24(const QImage &image) {
  // Gives every pixel the 32-bit QRgb layout that the scan line cast below relies on.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int width = rgb.width();
  const int height = rgb.height();
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, (15 + 3) & ~3 gives
  // 16, and one zero is appended after each row.
  const int rowBytes = (width * 3 + 3) & ~3;
  const quint32 pixelBytes = quint32(rowBytes) * quint32(height);
  const quint32 offset = kFileHeaderBytes + kInfoHeaderBytes;

  QByteArray out;
  out.reserve(int(offset + pixelBytes));
  out.append("BM", 2);
  nimbrel::PutLe32(out, offset + pixelBytes);
  nimbrel::PutLe16(out, 0);
  nimbrel::PutLe16(out, 0);
  nimbrel::PutLe32(out, offset);

  nimbrel::PutLe32(out, kInfoHeaderBytes);
  nimbrel::PutLe32(out, quint32(width));
  nimbrel::PutLe32(out, quint32(height));  // positive: rows run bottom-up
  nimbrel::PutLe16(out, 1);                // planes
  nimbrel::PutLe16(out, 24);               // bits per pixel
  nimbrel::PutLe32(out, 0);                // no compression
  nimbrel::PutLe32(out, pixelBytes);
  nimbrel::PutLe32(out, kPixelsPerMetre);
  nimbrel::PutLe32(out, kPixelsPerMetre);
  nimbrel::PutLe32(out, 0);  // colours used: none, there is no palette
  nimbrel::PutLe32(out, 0);  // important colours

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

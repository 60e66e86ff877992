#pragma once

#include <QByteArray>
#include <QImage>

namespace picture {

// The face is stored as a plain 24-bit BMP written byte by byte, so that the
// header fields (96 dpi, bottom-up rows, no palette) are ours and do not move
// with the image library's own choices.
QByteArray encodeBmp24(const QImage &image);

}  // namespace picture

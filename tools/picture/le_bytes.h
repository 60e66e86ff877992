#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace picture {

// Both file formats are little-endian throughout.
inline void putU16(QByteArray &out, quint16 v) {
  out.append(char(v & 0xff));
  out.append(char(v >> 8));
}

inline void putU32(QByteArray &out, quint32 v) {
  putU16(out, quint16(v & 0xffff));
  putU16(out, quint16(v >> 16));
}

}  // namespace picture

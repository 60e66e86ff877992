#include "ui/app_title.h"

#include <QFileInfo>

namespace nimbrel {

QString ApplicationTitle(std::string_view programPath) {
  const QString path = QString::fromLocal8Bit(programPath.data(), static_cast<qsizetype>(programPath.size()));
  // The base name is the file's name up to its first dot.
  const QString title = QFileInfo(path).baseName().left(255);
  if (title.isEmpty()) return title;
  return title.left(1).toUpper() + title.mid(1).toLower();
}

}  // namespace nimbrel

// Writes the window icon's images as PNG files for the desktop's icon theme,
// which takes PNG, not ICO: icon_export OUTPUT_DIR writes nimbrel-32.png and
// nimbrel-16.png from the icon that the program itself carries.

#include <cstdio>

#include <QDir>
#include <QImageReader>

#include "resources/assets.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icon_export OUTPUT_DIR\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(outDir)) {
    std::fprintf(stderr, "icon_export: cannot create %s\n", argv[1]);
    return 1;
  }
  QImageReader reader(QString::fromLatin1(nimbrel::kWindowIconPath), "ico");
  int written = 0;
  do {
    const QImage image = reader.read();
    if (image.isNull()) break;
    const QString path = QStringLiteral("%1/nimbrel-%2.png").arg(outDir).arg(image.width());
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "icon_export: cannot write %s\n", qPrintable(path));
      return 1;
    }
    ++written;
  } while (reader.jumpToNextImage());
  if (written != 2) {
    std::fprintf(stderr, "icon_export: expected 2 images in the window icon, read %d (%s)\n", written,
                 qPrintable(reader.errorString()));
    return 1;
  }
  return 0;
}

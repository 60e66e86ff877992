// picture_generator OUTPUT_DIR
//
// Paints the calculator's face and draws its two icons, writing face.bmp,
// mainicon.ico and window.ico into OUTPUT_DIR. The same machine and fonts
// give the same bytes on every run.
#include "tools/picture/bmp_file.h"
#include "tools/picture/face.h"
#include "tools/picture/ico_file.h"
#include "tools/picture/icons.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>
#include <optional>

namespace {

struct FontFile {
  const char *path;
  const char *package;
};

constexpr FontFile kLatinFont{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"};
constexpr FontFile kArabicFont{"/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Bold.ttf", "fonts-hosny-amiri"};

std::optional<QString> registerFont(const FontFile &file) {
  const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file.path));
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (id < 0 || families.isEmpty()) {
    std::fprintf(stderr, "picture_generator: cannot load the font %s (Debian package %s)\n", file.path, file.package);
    return std::nullopt;
  }
  return families.first();
}

bool writeFile(const QString &path, const QByteArray &bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.commit()) {
    std::fprintf(stderr, "picture_generator: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picture_generator OUTPUT_DIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!out.exists()) {
    std::fprintf(stderr, "picture_generator: no such folder: %s\n", argv[1]);
    return 2;
  }

  // No window is ever shown; the offscreen platform gives the font system
  // without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const std::optional<QString> latin = registerFont(kLatinFont);
  const std::optional<QString> arabic = registerFont(kArabicFont);
  if (!latin || !arabic) return 1;

  using namespace picture;
  const QImage face = paintFace(FaceFonts{*latin, *arabic});
  const bool ok =
      writeFile(out.filePath("face.bmp"), encodeBmp24(face)) &&
      writeFile(out.filePath("mainicon.ico"), encodeIco16({applicationIcon()}, DirectoryDepth::Stated)) &&
      writeFile(out.filePath("window.ico"), encodeIco16({windowIcon(32), windowIcon(16)}, DirectoryDepth::Zero));
  return ok ? 0 : 1;
}

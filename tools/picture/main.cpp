// picture_generator OUTPUT_DIR
//
// Paints the calculator's face and draws its two icons, writing face.bmp,
// face@2x.png (the face at twice the size, for screens of two device pixels
// per pixel), mainicon.ico and window.ico into OUTPUT_DIR, and the window
// icon for the desktop's icon theme into OUTPUT_DIR/icons: nimbrel-N.png at
// 16, 32, 48, 64, 128 and 256 pixels in full colour and the scalable
// nimbrel.svg. The same machine and fonts give the same bytes on every run.
#include "tools/picture/bmp_file.h"
#include "tools/picture/face.h"
#include "tools/picture/ico_file.h"
#include "tools/picture/icons.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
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
  if (bytes.isEmpty()) return false;  // an encoder that failed has said why
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.commit()) {
    std::fprintf(stderr, "picture_generator: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
  }
  return true;
}

// The image as PNG, at zlib's strongest level. The resolution is stated, not
// taken from the screen, so that no display setting reaches the bytes.
QByteArray encodePng(QImage image, int pixelsPerMetre) {
  image.setDotsPerMeterX(pixelsPerMetre);
  image.setDotsPerMeterY(pixelsPerMetre);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(0);
  if (!writer.write(image)) {
    std::fprintf(stderr, "picture_generator: cannot encode a PNG: %s\n", qPrintable(writer.errorString()));
    return {};
  }
  return bytes;
}

// 96 dots per inch, as the face's bitmap states; the doubled face has twice.
constexpr int kPixelsPerMetre = 3779;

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
  const FaceFonts fonts{*latin, *arabic};
  bool ok = writeFile(out.filePath("face.bmp"), encodeBmp24(paintFace(fonts))) &&
            writeFile(out.filePath("face@2x.png"), encodePng(paintFace(fonts, 2), 2 * kPixelsPerMetre)) &&
            writeFile(out.filePath("mainicon.ico"), encodeIco16({applicationIcon()}, DirectoryDepth::Stated)) &&
            writeFile(out.filePath("window.ico"), encodeIco16({windowIcon(32), windowIcon(16)}, DirectoryDepth::Zero));
  if (!ok) return 1;

  if (!out.mkpath(QStringLiteral("icons"))) {
    std::fprintf(stderr, "picture_generator: cannot create %s\n", qPrintable(out.filePath("icons")));
    return 1;
  }
  const QDir icons(out.filePath(QStringLiteral("icons")));
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const QString name = QStringLiteral("nimbrel-%1.png").arg(size);
    ok = ok && writeFile(icons.filePath(name), encodePng(windowIcon(size, StarEdges::Smooth), kPixelsPerMetre));
  }
  ok = ok && writeFile(icons.filePath(QStringLiteral("nimbrel.svg")), windowIconSvg());
  return ok ? 0 : 1;
}

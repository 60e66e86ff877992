/*
 * Registers substitutes for three font families in Qt's table, then reads that table to rewrite a
 * font's family list, so registration must come before any font is rewritten.
 */
#include "ui/face_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace nimbrel {

void InstallFontSubstitutes() {
  // The static's initialiser runs once, however often this is called.
  static const bool installed = [] {
    QFont::insertSubstitution(QStringLiteral("Traditional Arabic"), QStringLiteral("Amiri"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    return true;
  }();
  (void)installed;
}

QFont WithInstalledFamilies(QFont font) {
  const QStringList installed = QFontDatabase::families();
  const auto isInstalled = [&installed](const QString& family) {
    return installed.contains(family, Qt::CaseInsensitive);
  };
  QStringList families;
  // Order of preference is kept: with Tahoma missing and DejaVu Sans installed, {Tahoma, Amiri}
  // becomes {DejaVu Sans, Amiri}.
  for (const QString& family : font.families()) {
    QStringList substitutes;
    if (!isInstalled(family)) {
      for (const QString& substitute : QFont::substitutes(family)) {
        if (isInstalled(substitute)) substitutes += substitute;
      }
    }
    families += substitutes.isEmpty() ? QStringList{family} : substitutes;
  }
  font.setFamilies(families);
  return font;
}

}  // namespace nimbrel

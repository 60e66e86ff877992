/*
 * Registers a table of substitute families with Qt, then rewrites a font's family list from those
 * registrations, so InstallFontSubstitutes must run before WithInstalledFamilies for its entries
 * to count.
 */
#include "ui/face_fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "face/layout.h"

namespace nimbrel {

void InstallFontSubstitutes() {
  static const bool installed = [] {
    for (const face::FamilySubstitute& s : face::kFamilySubstitutes) {
      QFont::insertSubstitution(QString::fromLatin1(s.family.data(), static_cast<qsizetype>(s.family.size())),
                                QString::fromLatin1(s.substitute.data(), static_cast<qsizetype>(s.substitute.size())));
    }
    return true;
  }();
  (void)installed;
}

QFont WithInstalledFamilies(QFont font) {
  const QStringList installed = QFontDatabase::families();
  const auto isInstalled = [&installed](const QString& family) {
    // Ignoring case lets a name match even when its capitals differ from the installed family's.
    return installed.contains(family, Qt::CaseInsensitive);
  };
  QStringList families;
  for (const QString& family : font.families()) {
    QStringList substitutes;
    if (!isInstalled(family)) {
      for (const QString& substitute : QFont::substitutes(family)) {
        if (isInstalled(substitute)) substitutes += substitute;
      }
    }
    // Order is kept: for {A, B} with A missing and its substitutes S and T installed, the list
    // becomes {S, T, B}.
    families += substitutes.isEmpty() ? QStringList{family} : substitutes;
  }
  font.setFamilies(families);
  return font;
}

}  // namespace nimbrel

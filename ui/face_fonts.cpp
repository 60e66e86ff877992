#include "ui/face_fonts.h"

#include <QFont>

namespace nimbrel {

void InstallFontSubstitutes() {
  static const bool installed = [] {
    QFont::insertSubstitution(QStringLiteral("Traditional Arabic"), QStringLiteral("Amiri"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    return true;
  }();
  (void)installed;
}

}  // namespace nimbrel

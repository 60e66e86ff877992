#pragma once
// The calculator's own texts in the user's language: the names a screen reader
// speaks for the keys, the figure, the Exit word and the display. The
// translations (translations/nimbrel_*.ts) are compiled at build time and
// travel inside the program; a language without one keeps the English texts.

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace nimbrel {

// Where the compiled translations lie among the program's resources.
inline constexpr char kTranslationsFolder[] = ":/nimbrel/i18n";

// Installs on `app` the translator for `language` (by default the user's
// locale), when the program has one for it. The translator lives as long as
// the application. Returns whether one was installed.
bool InstallTranslations(QCoreApplication& app, const QLocale& language = QLocale());

}  // namespace nimbrel

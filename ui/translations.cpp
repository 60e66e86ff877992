#include "ui/translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace nimbrel {

bool InstallTranslations(QCoreApplication& app, const QLocale& language) {
  auto* translator = new QTranslator(&app);
  // Tries each of the locale's languages in turn: ar_SA, then ar.
  if (!translator->load(language, QStringLiteral("nimbrel"), QStringLiteral("_"),
                        QString::fromLatin1(kTranslationsFolder)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace nimbrel

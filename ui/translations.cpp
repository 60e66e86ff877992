#include "ui/translations.h"

#include <string>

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

QString SpokenName(const KeyRow& key) {
  // The engine's names are its own, free of Qt: the translator finds them by
  // their English text in the "Keypad" context.
  const std::string source(key.spokenName);
  return QCoreApplication::translate("Keypad", source.c_str());
}

}  // namespace nimbrel

/*
 * Turns Qt's view of a locale into the standard strings, the face language and the reading
 * direction that the face works with.
 */
#include "ui/user_locale.h"

#include <vector>

#include <QStringList>

namespace nimbrel {

std::string LocaleSeparator(const QLocale& locale) { return locale.decimalPoint().toStdString(); }

face::Language SpokenLanguage(const QLocale& locale) {
  std::vector<std::string> languages;
  // Order is kept: the preferred language comes first.
  for (const QString& language : locale.uiLanguages()) languages.push_back(language.toStdString());
  return face::LanguageFor(languages);
}

bool RightToLeftLocale() { return QLocale().textDirection() == Qt::RightToLeft; }

}  // namespace nimbrel

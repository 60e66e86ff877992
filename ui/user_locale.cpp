#include "ui/user_locale.h"

#include <QCoreApplication>
#include <QEvent>

#include "engine/number_text.h"
#include "face/rules.h"

namespace nimbrel {

char DecimalSeparatorOf(const QLocale& locale) {
  return face::DecimalSeparatorFor(locale.decimalPoint().toStdString());
}

// QLocale() is the user's locale unless a test has set another default.
void ReadDecimalPointChar() { DecimalPointChar = DecimalSeparatorOf(QLocale()); }

bool RightToLeftLocale() { return QLocale().textDirection() == Qt::RightToLeft; }

bool LocaleWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange) {
    ReadDecimalPointChar();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace nimbrel

#pragma once
// What the calculator takes from the user's locale: the decimal separator the
// number texts use (DecimalPointChar), read at start-up and again whenever the
// desktop reports that the locale changed, and whether the locale writes right
// to left, which decides once how the display label grows.

#include <QLocale>
#include <QObject>

namespace nimbrel {

// The first character of the locale's decimal separator, or "." when it has
// none or when that character is not a single-byte ASCII one (Arabic locales
// use U+066B, which the one-byte display cannot hold).
char DecimalSeparatorOf(const QLocale& locale);

// Sets DecimalPointChar from the user's locale.
void ReadDecimalPointChar();

// Whether the user's locale writes right to left.
bool RightToLeftLocale();

// Reads DecimalPointChar again each time the application is told that the
// locale changed. Install on the QApplication object.
class LocaleWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace nimbrel

#pragma once
// What the calculator takes from the user's locale: the decimal separator the
// number texts use (DecimalPointChar), read at start-up and again whenever the
// desktop reports that the locale changed, and whether the locale writes right
// to left, which decides once how the display label grows.

#include <QLocale>
#include <QObject>

namespace nimbrel {

// The locale's decimal separator by the face's rule (face/rules.h,
// DecimalSeparatorFor): "." unless it is one usable byte.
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

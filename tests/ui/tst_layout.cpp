// The calculator's window as laid out: its controls in their stored order and
// places, the display label's sizing under left-to-right and right-to-left
// locales, the fonts, the growing window, and what is taken from the locale.

#include <QAccessible>
#include <QFontInfo>
#include <QtTest>

#include "engine/keypad.h"
#include "engine/number_text.h"
#include "face/version.h"
#include "form_fixture.h"
#include "ui/app_title.h"
#include "ui/user_locale.h"

using nimbrel::TImage;
using nimbrel::TLabel;
using nimbrel::test::FormFixture;

namespace {

// Sets the user's locale for one test and puts the previous one back.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
  ~LocaleScope() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

int LargestChannelDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      largest = std::max(
          {largest, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
    }
  }
  return largest;
}

}  // namespace

class TestLayout : public QObject {
  Q_OBJECT

 public:
  static void initMain() { nimbrel::test::UseOffscreenPlatform(); }

 private slots:
  void storedOrder();
  void controls_data();
  void controls();
  void window();
  void accessibleNames();
  void displaySizing_data();
  void displaySizing();
  void labelsClearOfKeys_data();
  void labelsClearOfKeys();
  void minusSignAtRightEndUnderRightToLeft();
  void fonts_data();
  void fonts();
  void grownWindowKeepsFaceAndPlaces();
  void decimalSeparator_data();
  void decimalSeparator();
  void separatorFollowsLocaleChange();
  void applicationTitle_data();
  void applicationTitle();
};

void TestLayout::storedOrder() {
  FormFixture f;
  QStringList order;
  for (QObject* child : f.form->children()) {
    if (qobject_cast<TImage*>(child) || qobject_cast<TLabel*>(child)) order << child->objectName();
  }
  QCOMPARE(order, QStringList({"Image39", "Image2",  "Image4",  "Image5",  "Image6",  "Image27", "Image28", "Image29",
                               "Image30", "Image31", "Image32", "Image33", "Image34", "Image35", "Image36", "Image37",
                               "Image38", "Label1",  "Image1",  "Label2",  "Label3",  "Label4",  "Image19"}));
}

// Hotspots keep their stored rectangles; labels their top-left corner (their
// size follows their text).
void TestLayout::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("rect");
  const struct {
    const char* name;
    int left, top, width, height;
  } rows[] = {
      {"Image39", 0, 0, 503, 418},   {"Image2", 135, 327, 58, 36},  {"Image4", 284, 277, 56, 36},
      {"Image5", 210, 277, 56, 36},  {"Image6", 136, 277, 56, 36},  {"Image27", 282, 326, 60, 38},
      {"Image28", 209, 328, 58, 36}, {"Image29", 357, 228, 56, 36}, {"Image30", 353, 178, 61, 36},
      {"Image31", 283, 178, 61, 36}, {"Image32", 209, 178, 59, 36}, {"Image33", 136, 178, 58, 34},
      {"Image34", 357, 328, 56, 36}, {"Image35", 355, 277, 59, 36}, {"Image36", 280, 228, 62, 37},
      {"Image37", 208, 228, 61, 37}, {"Image38", 134, 228, 62, 37}, {"Image1", 8, 96, 89, 313},
      {"Image19", 392, 36, 45, 29},  {"Label1", 156, 75, 0, 0},     {"Label2", 8, 401, 0, 0},
      {"Label3", 412, 402, 0, 0},    {"Label4", 392, 36, 0, 0},
  };
  for (const auto& row : rows) QTest::newRow(row.name) << row.name << QRect(row.left, row.top, row.width, row.height);
}

void TestLayout::controls() {
  QFETCH(QString, name);
  QFETCH(QRect, rect);
  LocaleScope english("en_US");
  FormFixture f;
  QWidget* control = f.control(qPrintable(name));
  QVERIFY(control);
  if (rect.width() == 0) {
    QCOMPARE(control->pos(), rect.topLeft());
  } else {
    QCOMPARE(control->geometry(), rect);
  }
}

void TestLayout::window() {
  FormFixture f;
  QCOMPARE(f.form->objectName(), QString("Form1"));
  QCOMPARE(f.form->geometry(), QRect(256, 140, 503, 418));
  QCOMPARE(f.form->minimumSize(), f.form->maximumSize());
  QVERIFY(f.form->windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(f.form->windowTitle(), QString::fromUtf8(nimbrel::face::kWindowText.data()));
  // Grey wherever the picture does not reach: the picture is one column
  // wider than the window, so that is nowhere at this size.
  QCOMPARE(f.form->palette().color(QPalette::Window), QColor(128, 128, 128));
  QVERIFY(f.form->autoFillBackground());
}

void TestLayout::accessibleNames() {
  FormFixture f;
  QSet<QString> names;
  const auto nameOf = [](QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
  };
  for (TImage* image : f.form->findChildren<TImage*>()) {
    if (image->objectName() == "Image39") continue;
    QVERIFY2(!nameOf(image).isEmpty(), qPrintable(image->objectName()));
    names.insert(nameOf(image));
  }
  QCOMPARE(names.size(), 18);
  QCOMPARE(nameOf(f.control("Image6")), QString("seven"));
  QCOMPARE(nameOf(f.control("Image19")), QString("Exit"));
  // The display speaks its own text.
  f.ClickControl("Image6");
  f.ClickControl("Image4");
  QCOMPARE(nameOf(f.control("Label1")), QString("Display, 79"));
}

// Entering 1 2 3: under a left-to-right locale the display grows to the right
// from x 156, under a right-to-left one to the left from x 401.
void TestLayout::displaySizing_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<bool>("rightToLeft");
  QTest::newRow("English") << "en_US" << false;
  QTest::newRow("German") << "de_DE" << false;
  QTest::newRow("Arabic") << "ar_SA" << true;
  QTest::newRow("Hebrew") << "he_IL" << true;
}

void TestLayout::displaySizing() {
  QFETCH(QString, locale);
  QFETCH(bool, rightToLeft);
  LocaleScope scope(qPrintable(locale));
  FormFixture f;
  auto* label = f.control<TLabel>("Label1");
  QCOMPARE(label->caption(), QString());  // blank at start, not "0"
  QCOMPARE(label->rightToLeftInForce(), rightToLeft);
  const int height = label->height();
  QVERIFY(height >= 48);
  int lastWidth = label->width();  // an empty display measures as one space
  for (const char* key : {"Image33", "Image32", "Image31"}) {
    f.ClickControl(key);
    QVERIFY2(label->width() > lastWidth, key);
    lastWidth = label->width();
    QCOMPARE(label->y(), 75);
    QCOMPARE(label->height(), height);
    if (rightToLeft) {
      QCOMPARE(label->x() + label->width(), 401);
    } else {
      QCOMPARE(label->x(), 156);
    }
  }
  f.ClickControl("Image2");  // clear: the label shrinks back
  QVERIFY(label->width() < lastWidth);
  QCOMPARE(rightToLeft ? label->x() + label->width() : label->x(), rightToLeft ? 401 : 156);
}

// Even with the widest display the labels stay off the keypad hotspots
// (the display label lies over them) and inside the window.
void TestLayout::labelsClearOfKeys_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("text");
  for (const char* locale : {"en_US", "ar_SA"}) {
    for (const char* text : {"888888888", "-8.888E-8", "000000000"}) {
      QTest::addRow("%s %s", locale, text) << locale << text;
    }
  }
}

void TestLayout::labelsClearOfKeys() {
  QFETCH(QString, locale);
  QFETCH(QString, text);
  LocaleScope scope(qPrintable(locale));
  FormFixture f;
  f.ShowOnDisplay(text.toStdString());
  for (const nimbrel::face::FaceKey& key : nimbrel::face::kFaceKeys) {
    const QString name = QString::fromLatin1(key.hotspot.data(), qsizetype(key.hotspot.size()));
    const QRect hotspot = f.form->findChild<QWidget*>(name)->geometry();
    for (TLabel* label : f.form->findChildren<TLabel*>()) {
      QVERIFY2(!label->geometry().intersects(hotspot), qPrintable(label->objectName() + " over " + name));
    }
  }
  for (TLabel* label : f.form->findChildren<TLabel*>()) {
    QVERIFY2(f.form->rect().contains(label->geometry()), qPrintable(label->objectName()));
  }
  // The display stays inside the painted display window (x 131 to 422).
  const QRect display = f.control("Label1")->geometry();
  QVERIFY(display.left() >= 131 && display.right() <= 422 && display.bottom() < 178);
}

// 1 0 - 2 5 = shows -15; read right to left, its minus sign stands at the
// right end, exactly where a left-to-right "15-" puts it.
void TestLayout::minusSignAtRightEndUnderRightToLeft() {
  QImage rightToLeft;
  {
    LocaleScope arabic("ar_SA");
    FormFixture f;
    for (const char* key : {"Image33", "Image28", "Image29", "Image32", "Image37", "Image27"}) f.ClickControl(key);
    QCOMPARE(f.display(), QString("-15"));
    rightToLeft = f.control("Label1")->grab().toImage();
  }
  LocaleScope english("en_US");
  FormFixture f;
  f.ShowOnDisplay("15-");
  const QImage expected = f.control("Label1")->grab().toImage();
  QCOMPARE(rightToLeft.size(), expected.size());
  // The two are drawn from different subpixel origins: alike, within the
  // antialiasing of the glyphs' edges.
  QVERIFY(LargestChannelDifference(rightToLeft, expected) < 64);
}

void TestLayout::fonts_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("family");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<int>("pixels");
  QTest::newRow("display") << "Label1"
                           << "Amiri" << true << 48;
  QTest::newRow("web address") << "Label2"
                               << "DejaVu Sans" << false << 13;
  QTest::newRow("credit") << "Label3"
                          << "DejaVu Sans" << false << 11;
  QTest::newRow("Exit word") << "Label4"
                             << "DejaVu Sans" << true << 19;
}

void TestLayout::fonts() {
  QFETCH(QString, label);
  QFETCH(QString, family);
  QFETCH(bool, bold);
  QFETCH(int, pixels);
  FormFixture f;
  const QFontInfo info(f.control(qPrintable(label))->font());
  QCOMPARE(info.family(), family);
  QCOMPARE(info.bold(), bold);
  QCOMPARE(info.pixelSize(), pixels);
}

// When the window is made larger than its face (maximised), the picture
// stays unscaled at the top-left, grey shows beyond it, and the keys work
// where they are painted.
void TestLayout::grownWindowKeepsFaceAndPlaces() {
  FormFixture f;
  const QImage before = f.form->grab().toImage();
  f.form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  f.form->resize(800, 600);
  QTRY_COMPARE(f.form->size(), QSize(800, 600));
  const QImage after = f.form->grab().toImage();
  for (const QPoint at : {QPoint(0, 0), QPoint(160, 295), QPoint(502, 417), QPoint(250, 120)}) {
    QCOMPARE(after.pixelColor(at), before.pixelColor(at));
  }
  for (const QPoint at : {QPoint(504, 10), QPoint(700, 500), QPoint(10, 599)}) {
    QCOMPARE(after.pixelColor(at), QColor(128, 128, 128));
  }
  QCOMPARE(f.control("Image6")->geometry(), QRect(136, 277, 56, 36));
  QCOMPARE(f.control("Label1")->pos(), QPoint(156, 75));
  f.ClickControl("Image6");
  QCOMPARE(f.display(), QString("7"));
}

void TestLayout::decimalSeparator_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<char>("separator");
  QTest::newRow("C") << "C" << '.';
  QTest::newRow("English") << "en_US" << '.';
  QTest::newRow("German") << "de_DE" << ',';
  QTest::newRow("French") << "fr_FR" << ',';
  QTest::newRow("Arabic, U+066B") << "ar_SA" << '.';
  QTest::newRow("Persian, U+066B") << "fa_IR" << '.';
}

void TestLayout::decimalSeparator() {
  QFETCH(QString, locale);
  QFETCH(char, separator);
  QCOMPARE(nimbrel::face::DecimalSeparatorFor(nimbrel::LocaleSeparator(QLocale(locale))), separator);
}

void TestLayout::separatorFollowsLocaleChange() {
  LocaleScope german("de_DE");
  FormFixture f;
  QCOMPARE(f.form->Face().DecimalSeparator(), ',');
  QLocale::setDefault(QLocale("en_GB"));
  QCOMPARE(f.form->Face().DecimalSeparator(), ',');  // not until the desktop says so
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &change);
  QCOMPARE(f.form->Face().DecimalSeparator(), '.');
}

void TestLayout::applicationTitle_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("title");
  QTest::newRow("build tree") << "build/bin/nimbrel"
                              << "Nimbrel";
  QTest::newRow("upper case with extension") << "/opt/NIMBREL.EXE"
                                             << "Nimbrel";
  QTest::newRow("cut at the first dot") << "calc.v2.bin"
                                        << "Calc";
  QTest::newRow("no folder") << "nimbrel"
                             << "Nimbrel";
  QTest::newRow("dot file") << "/usr/bin/.hidden"
                            << "";
}

void TestLayout::applicationTitle() {
  QFETCH(QString, path);
  QFETCH(QString, title);
  const QByteArray bytes = path.toUtf8();
  QCOMPARE(nimbrel::ApplicationTitle(std::string_view(bytes.data(), bytes.size())), title);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"

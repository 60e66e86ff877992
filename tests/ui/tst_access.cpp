// The face from the keyboard's focus and to assistive technology: the reading
// order of Tab, Space and Enter on the control in focus, the focus mark, the
// push buttons and their press action, the display as static text, and the
// names in English and in Arabic.

#include <QAbstractButton>
#include <QAccessible>
#include <QtTest>

#include "form_fixture.h"
#include "sound/clip_id.h"
#include "ui/app_title.h"
#include "ui/tlabel.h"

using nimbrel::ClipId;
using nimbrel::test::FormFixture;

Q_DECLARE_METATYPE(std::vector<ClipId>)

namespace {

// The display, the keys 1 2 3 + / 4 5 6 - / 7 8 9 x / clear 0 = /, the
// figure, the Exit word.
const QStringList kReadingOrder = {"Label1",  "Image33", "Image32", "Image31", "Image30", "Image38", "Image37",
                                   "Image36", "Image29", "Image6",  "Image5",  "Image4",  "Image35", "Image2",
                                   "Image28", "Image27", "Image34", "Image1",  "Image19"};

QString FocusName() {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->objectName() : QString("(none)");
}

// Types keys written as QKeySequence texts separated by spaces ("Tab",
// "Shift+Tab", "Space", "Return", "Num+Enter", "7") at the window, so each
// goes to the control in focus as a real key would.
void Type(FormFixture& f, const QString& keys) {
  for (const QString& token : keys.split(' ', Qt::SkipEmptyParts)) {
    const QKeyCombination key = QKeySequence(token)[0];
    QTest::keyClick(f.window(), key.key(), key.keyboardModifiers());
  }
}

// Tab repeated until `name` has focus, from the display where the window
// starts.
void TabTo(FormFixture& f, const QString& name) { Type(f, QString("Tab ").repeated(kReadingOrder.indexOf(name))); }

QAccessibleInterface* Interface(FormFixture& f, const char* name) {
  return QAccessible::queryAccessibleInterface(f.control(name));
}

// Sets the user's locale for one test and puts the previous one back.
class LocaleScope {
 public:
  explicit LocaleScope(const QString& name) {
    if (!name.isEmpty()) QLocale::setDefault(QLocale(name));
  }
  ~LocaleScope() { QLocale::setDefault(previous_); }

 private:
  QLocale previous_;
};

// Pixels of `after` that differ from `before`, as a region.
QRegion Changed(const QImage& before, const QImage& after) {
  QRegion changed;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (before.pixel(x, y) != after.pixel(x, y)) changed += QRect(x, y, 1, 1);
    }
  }
  return changed;
}

}  // namespace

class TestAccess : public QObject {
  Q_OBJECT

 public:
  static void initMain() { nimbrel::test::UseOffscreenPlatform(); }

 private slots:
  void initTestCase() { QApplication::setApplicationName(nimbrel::ApplicationTitle("build/bin/nimbrel")); }

  void tabFollowsReadingOrder();
  void clicksLeaveFocusAlone();
  void focusMark_data();
  void focusMark();
  void keysOnFocus_data();
  void keysOnFocus();
  void roles();
  void pressAction_data();
  void pressAction();
  void pressActionIsQueuedPastTheErrorBox();
  void pressActionOnExitCloses();
  void names_data();
  void names();
  void namesInArabic();
  void displayText_data();
  void displayText();
};

void TestAccess::tabFollowsReadingOrder() {
  FormFixture f;
  QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
  QCOMPARE(FocusName(), QString("Label1"));  // the window starts on the display
  QStringList forward{FocusName()};
  for (int i = 0; i < kReadingOrder.size(); ++i) {
    Type(f, "Tab");
    forward << FocusName();
  }
  QCOMPARE(forward, kReadingOrder + QStringList{"Label1"});  // and round again
  QStringList backward{FocusName()};
  for (int i = 0; i < kReadingOrder.size(); ++i) {
    Type(f, "Shift+Tab");
    backward.prepend(FocusName());
  }
  QCOMPARE(backward, forward);
  QVERIFY(f.clips.empty());
  QCOMPARE(f.display(), QString());
}

// The mouse works the face as ever: a click presses its key and moves focus
// nowhere, whether the display or a key had it.
void TestAccess::clicksLeaveFocusAlone() {
  FormFixture f;
  QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
  f.ClickControl("Image6");
  QCOMPARE(FocusName(), QString("Label1"));
  TabTo(f, "Image30");
  f.ClickControl("Image5");
  f.ClickControl("Image1");
  QCOMPARE(FocusName(), QString("Image30"));
  QCOMPARE(f.display(), QString("78"));
  QCOMPARE(f.clips, (std::vector<ClipId>{7, 8, nimbrel::kGreetingClip}));
}

// A control in focus wears a frame just outside its rectangle, and nothing
// else of the face changes; the display, in focus at start, wears it round
// its window.
void TestAccess::focusMark_data() {
  QTest::addColumn<QString>("control");
  for (const QString& name : kReadingOrder) QTest::newRow(qPrintable(name)) << name;
}

void TestAccess::focusMark() {
  QFETCH(QString, control);
  FormFixture f;
  QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
  const QImage atStart = f.form->grab().toImage();
  TabTo(f, control);
  QCOMPARE(FocusName(), control);
  const QRegion changed = Changed(atStart, f.form->grab().toImage());
  if (control == "Label1") {
    QVERIFY(changed.isEmpty());
    return;
  }
  const QRect hotspot = f.control(qPrintable(control))->geometry();
  const QRect display(156, 75, 245, 73);  // the display's window, as stored
  const QRegion ring = (QRegion(hotspot.adjusted(-4, -4, 4, 4)) - QRegion(hotspot)) +
                       (QRegion(display.adjusted(-4, -4, 4, 4)) - QRegion(display));
  QVERIFY2((changed - ring).isEmpty(), "pixels changed away from the focus mark");
  // Drawn all round: on each side of the hotspot.
  for (const QRect& side : {QRect(hotspot.left(), hotspot.top() - 4, hotspot.width(), 4),
                            QRect(hotspot.left(), hotspot.bottom() + 1, hotspot.width(), 4),
                            QRect(hotspot.left() - 4, hotspot.top(), 4, hotspot.height()),
                            QRect(hotspot.right() + 1, hotspot.top(), 4, hotspot.height())}) {
    QVERIFY2(changed.intersects(side), qPrintable(QString("no mark at %1,%2").arg(side.x()).arg(side.y())));
  }
  // Leaving for the display takes the mark away again.
  Type(f, QString("Shift+Tab ").repeated(kReadingOrder.indexOf(control)));
  QCOMPARE(FocusName(), QString("Label1"));
  QCOMPARE(f.form->grab().toImage(), atStart);
}

// Space and Enter press the hotspot in focus; any other key goes on to the
// window and types as ever.
void TestAccess::keysOnFocus_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("display");
  QTest::addColumn<std::vector<ClipId>>("clips");
  QTest::newRow("Space on seven") << "Tab Tab Tab Tab Tab Tab Tab Tab Tab Space"
                                  << "7" << std::vector<ClipId>{7};
  // Enter is equals wherever the focus is, as desktop calculators have it.
  QTest::newRow("Return on one is equals") << "1 5 Tab Return"
                                           << "0" << std::vector<ClipId>{1, 5, 15};
  QTest::newRow("keypad Enter on seven is equals") << "2 + 3 Tab Tab Tab Tab Tab Tab Tab Tab Tab Num+Enter"
                                                   << "5" << std::vector<ClipId>{2, 11, 3, 15};
  QTest::newRow("Space on plus is plus") << "5 Tab Tab Tab Tab Space 3"
                                         << "3" << std::vector<ClipId>{5, 11, 3};
  QTest::newRow("Space twice on one") << "Tab Space Space"
                                      << "11" << std::vector<ClipId>{1, 1};
  QTest::newRow("Space on clear") << "4 2 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Space"
                                  << "0" << std::vector<ClipId>{4, 2};
  QTest::newRow("Space on the figure") << "Shift+Tab Shift+Tab Space"
                                       << "" << std::vector<ClipId>{nimbrel::kGreetingClip};
  QTest::newRow("typing with a key in focus") << "Tab Tab 1 2 + 3 ="
                                              << "15" << std::vector<ClipId>{1, 2, 11, 3, 15};
  QTest::newRow("Return on the display is equals") << "2 + 3 Return"
                                                   << "5" << std::vector<ClipId>{2, 11, 3, 15};
  QTest::newRow("Escape with a key in focus clears") << "9 Tab Esc"
                                                     << "0" << std::vector<ClipId>{9};
  QTest::newRow("Space with a modifier is no press") << "Tab Shift+Space Ctrl+Space"
                                                     << "" << std::vector<ClipId>{};
}

void TestAccess::keysOnFocus() {
  QFETCH(QString, keys);
  QFETCH(QString, display);
  QFETCH(std::vector<ClipId>, clips);
  FormFixture f;
  QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
  Type(f, keys);
  QCOMPARE(f.display(), display);
  QCOMPARE(f.clips, clips);
}

// The sixteen keys, the figure and the Exit word are focusable push buttons
// pressed first of all by their press action; the picture is no button, and
// the labels are read-only static text.
void TestAccess::roles() {
  FormFixture f;
  for (const QString& name : kReadingOrder.mid(1)) {
    QAccessibleInterface* button = Interface(f, qPrintable(name));
    QVERIFY2(button && button->role() == QAccessible::Button, qPrintable(name));
    QVERIFY(button->state().focusable);
    QVERIFY(button->actionInterface());
    QCOMPARE(button->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
  }
  QAccessibleInterface* picture = Interface(f, "Image39");
  QVERIFY(picture->role() != QAccessible::Button);
  QVERIFY(!picture->actionInterface() ||
          !picture->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  QVERIFY(!picture->state().focusable);
  for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
    QAccessibleInterface* label = Interface(f, name);
    QCOMPARE(label->role(), QAccessible::StaticText);
    QVERIFY(label->state().readOnly);
    QVERIFY(label->textInterface());
  }
  QVERIFY(Interface(f, "Label1")->state().focusable);
  QVERIFY(!Interface(f, "Label2")->state().focusable);
  // The focus mark is no part of what a screen reader walks through.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f.form.get());
  for (int i = 0; i < window->childCount(); ++i) {
    QVERIFY(window->child(i)->object()->objectName() != "FocusMark");
  }
}

// After a 5, the press action of each key does what its click does.
void TestAccess::pressAction_data() {
  QTest::addColumn<QString>("hotspot");
  QTest::addColumn<QString>("display");
  QTest::addColumn<std::vector<ClipId>>("clips");
  QTest::newRow("seven") << "Image6"
                         << "57" << std::vector<ClipId>{5, 7};
  QTest::newRow("zero") << "Image28"
                        << "50" << std::vector<ClipId>{5, 10};
  QTest::newRow("plus") << "Image30"
                        << "0" << std::vector<ClipId>{5, 11};
  QTest::newRow("equals") << "Image27"
                          << "0" << std::vector<ClipId>{5, 15};
  QTest::newRow("clear") << "Image2"
                         << "0" << std::vector<ClipId>{5};
  QTest::newRow("figure") << "Image1"
                          << "5" << std::vector<ClipId>{5, nimbrel::kGreetingClip};
}

void TestAccess::pressAction() {
  QFETCH(QString, hotspot);
  QFETCH(QString, display);
  QFETCH(std::vector<ClipId>, clips);
  FormFixture f;
  f.ClickControl("Image37");
  Interface(f, qPrintable(hotspot))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // Not yet: the press is queued.
  QCOMPARE(f.display(), QString("5"));
  QCOMPARE(f.clips, std::vector<ClipId>{5});
  QTRY_VERIFY(f.display() == display && f.clips == clips);
  QVERIFY(f.form->isVisible());
}

// The press that fails opens the error box after the action has returned.
void TestAccess::pressActionIsQueuedPastTheErrorBox() {
  FormFixture f;
  QString text;
  f.ExpectBox([&](QMessageBox* box) {
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  Interface(f, "Image30")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QVERIFY(!QApplication::activeModalWidget());
  QVERIFY(text.isEmpty());
  QTRY_VERIFY(f.expectationsMet());
  QCOMPARE(text, QString("'' is not a valid floating point value."));
  QCOMPARE(f.clips, (std::vector<ClipId>{11}));
}

void TestAccess::pressActionOnExitCloses() {
  FormFixture f;
  Interface(f, "Image19")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QTRY_VERIFY(!f.form->isVisible());
  QVERIFY(f.clips.empty());
}

// Names in the user's language; a language the program does not speak
// keeps the English ones. The labels outside the reading order read their
// caption.
void TestAccess::names_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QStringList>("names");  // of kReadingOrder
  const QStringList english = {"Display", "one",    "two",        "three",    "plus", "four",  "five",
                               "six",     "minus",  "seven",      "eight",    "nine", "times", "clear",
                               "zero",    "equals", "divided by", "Greeting", "Exit"};
  QTest::newRow("as the test starts") << "" << english;
  QTest::newRow("English") << "en_US" << english;
  QTest::newRow("German, which it does not speak") << "de_DE" << english;
  const QStringList arabic = {"الشاشة", "واحد", "اثنان", "ثلاثة", "زائد", "أربعة", "خمسة", "ستة",   "ناقص", "سبعة",
                              "ثمانية", "تسعة", "ضرب",   "مسح",   "صفر",  "يساوي", "قسمة", "ترحيب", "خروج"};
  QTest::newRow("Arabic") << "ar_SA" << arabic;
  QTest::newRow("Arabic of Egypt") << "ar_EG" << arabic;
}

void TestAccess::names() {
  QFETCH(QString, language);
  QFETCH(QStringList, names);
  const LocaleScope scope(language);
  FormFixture f;
  QStringList spoken;
  for (const QString& name : kReadingOrder) spoken << Interface(f, qPrintable(name))->text(QAccessible::Name);
  QCOMPARE(spoken, names);
  for (const char* label : {"Label2", "Label3", "Label4"}) {
    QAccessibleInterface* read = Interface(f, label);
    QCOMPARE(read->role(), QAccessible::StaticText);
    QCOMPARE(read->text(QAccessible::Name), f.control<nimbrel::TLabel>(label)->caption());
  }
}

// The display's name follows what it shows, in the user's language.
void TestAccess::namesInArabic() {
  const LocaleScope scope("ar_SA");
  FormFixture f;
  QCOMPARE(Interface(f, "Label1")->text(QAccessible::Name), QString("الشاشة"));
  f.ClickControl("Image6");
  QCOMPARE(Interface(f, "Label1")->text(QAccessible::Name), QString("الشاشة، 7"));
  QCOMPARE(Interface(f, "Image19")->actionInterface()->actionNames().front(),
           QAccessibleActionInterface::pressAction());
}

// The display's text is what it shows, character by character where it is
// drawn: under a right-to-left locale the minus sign is its rightmost.
void TestAccess::displayText_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("signAtRight");
  QTest::addColumn<QString>("name");
  QTest::newRow("start") << "en_US"
                         << ""
                         << "" << false << "Display";
  QTest::newRow("a sum") << "en_US"
                         << "1 2 + 3 ="
                         << "15" << false << "Display, 15";
  QTest::newRow("negative") << "en_US"
                            << "2 - 7 ="
                            << "-5" << false << "Display, -5";
  QTest::newRow("negative, right to left") << "ar_SA"
                                           << "2 - 7 ="
                                           << "-5" << true << "الشاشة، -5";
}

void TestAccess::displayText() {
  QFETCH(QString, locale);
  QFETCH(QString, keys);
  QFETCH(QString, text);
  QFETCH(bool, signAtRight);
  QFETCH(QString, name);
  const QLocale previous;
  QLocale::setDefault(QLocale(locale));
  FormFixture f;
  QLocale::setDefault(previous);
  Type(f, keys);
  // Screen readers read a label by its name.
  QCOMPARE(Interface(f, "Label1")->text(QAccessible::Name), name);
  QAccessibleTextInterface* display = Interface(f, "Label1")->textInterface();
  QCOMPARE(display->characterCount(), text.size());
  QCOMPARE(display->text(0, -1), text);
  QCOMPARE(display->text(1, 99), text.mid(1));
  if (text.isEmpty()) return;
  const QRect label(f.control("Label1")->mapToGlobal(QPoint(0, 0)), f.control("Label1")->size());
  const QRect first = display->characterRect(0), second = display->characterRect(1);
  QVERIFY(label.contains(first) && label.contains(second));
  QCOMPARE(first.left() > second.left(), signAtRight);
  QCOMPARE(display->offsetAtPoint(first.center()), 0);
  QCOMPARE(display->offsetAtPoint(second.center()), 1);
}

QTEST_MAIN(TestAccess)
#include "tst_access.moc"

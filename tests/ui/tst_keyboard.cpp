// The keyboard on the calculator: each key types what a click on its painted
// key does (the same clip, the same display, the same error box), copy puts
// the display on the clipboard and paste types the keys it holds.

#include <QAbstractButton>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QtTest>

#include "form_fixture.h"
#include "ui/app_title.h"

using nimbrel::ClipId;
using nimbrel::test::FormFixture;

// Sends key events to a calculator form and checks two results: the text left on the display and
// the list of clips the fixture recorded. Table-driven cases come in pairs: Qt Test runs the _data
// function first, then its namesake once per row, which fetches the row, builds a new form, sends
// the keys and compares. A form starts with a blank display, so no row depends on the one before.
// The clip list is a column type of these tables, hence the meta-type declaration.
Q_DECLARE_METATYPE(std::vector<ClipId>)

namespace {

// Types keys written as QKeySequence texts separated by spaces: "7", "+",
// "Return", "Num+7" (the keypad), "Shift+X", "Ctrl+C".
void Type(FormFixture& f, const QString& keys) {
  for (const QString& token : keys.split(' ', Qt::SkipEmptyParts)) {
    // A token stands for one key combination, so only the first entry is read. The space is the
    // separator, so the space bar has to be written "Space".
    const QKeyCombination key = QKeySequence(token)[0];
    // Sent straight to the form, whichever control has the focus.
    QTest::keyClick(f.form.get(), key.key(), key.keyboardModifiers());
  }
}

}  // namespace

class TestKeyboard : public QObject {
  Q_OBJECT

 public:
  // QTEST_MAIN calls this before it constructs the application object, the last moment at which a
  // platform can still be chosen.
  static void initMain() { nimbrel::test::UseOffscreenPlatform(); }

 private slots:
  void initTestCase() { QApplication::setApplicationName(nimbrel::ApplicationTitle("build/bin/nimbrel")); }

  void keys_data();
  void keys();
  void heldKeyRepeats();
  void failingKeyShowsTheBox();
  void copyPutsTheDisplayOnTheClipboard();
  void paste_data();
  void paste();
};

void TestKeyboard::keys_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("display");
  QTest::addColumn<std::vector<ClipId>>("clips");
  // Digits 1 to 9 have the clip of their own number and 0 has clip 10; then + is 11, - is 12,
  // times is 13, / is 14 and equals is 15.
  const std::vector<ClipId> sevenEightPlusOneEquals{7, 8, 11, 1, 15};
  QTest::newRow("main row, Return") << "7 8 + 1 Return"
                                    << "79" << sevenEightPlusOneEquals;
  QTest::newRow("keypad, keypad Enter") << "Num+7 Num+8 Num++ Num+1 Num+Enter"
                                        << "79" << sevenEightPlusOneEquals;
  QTest::newRow("equals sign") << "7 8 + 1 ="
                               << "79" << sevenEightPlusOneEquals;
  // A digit after equals starts a new number: the final 0 replaces the result instead of being
  // appended to it.
  QTest::newRow("every digit") << "1 2 3 4 5 6 7 8 9 Return 0"
                               << "0" << std::vector<ClipId>{1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10};
  QTest::newRow("minus") << "9 - 4 ="
                         << "5" << std::vector<ClipId>{9, 12, 4, 15};
  // Operators do not chain: / takes the 4 on the display as its first operand and drops the
  // pending 9 -, so the result is 4 / 5 = 0.8, not (9 - 4) / 5 = 1.
  QTest::newRow("keypad minus and slash") << "Num+9 Num+- Num+4 Num+/ Num+5 ="
                                          << "0.8" << std::vector<ClipId>{9, 12, 4, 14, 5, 15};
  QTest::newRow("divided by") << "8 / 2 ="
                              << "4" << std::vector<ClipId>{8, 14, 2, 15};
  QTest::newRow("times as *") << "6 * 7 ="
                              << "42" << std::vector<ClipId>{6, 13, 7, 15};
  QTest::newRow("times as x") << "6 x 7 ="
                              << "42" << std::vector<ClipId>{6, 13, 7, 15};
  QTest::newRow("times as X") << "6 Shift+X 7 ="
                              << "42" << std::vector<ClipId>{6, 13, 7, 15};
  // Clearing has no clip, so only the 5 is recorded, and it leaves "0" rather than the blank
  // display of a new form.
  QTest::newRow("Escape clears") << "5 Esc"
                                 << "0" << std::vector<ClipId>{5};
  QTest::newRow("Delete clears") << "5 Del"
                                 << "0" << std::vector<ClipId>{5};
  // The display must still be blank here: a "0" would mean that some key had been taken.
  QTest::newRow("letters and shortcuts type nothing") << "a c Space Ctrl+7 Alt+8 Meta+9 Tab"
                                                      << "" << std::vector<ClipId>{};
  // The keyboard's own keys: the decimal separator (either mark, and the
  // keypad's) and Backspace, with no clip of their own.
  QTest::newRow("decimal point") << "1 2 . 5 + 3 . 7 5 Return"
                                 << "16.25" << std::vector<ClipId>{1, 2, 5, 11, 3, 7, 5, 15};
  // A separator typed first gets a leading zero, and the comma key shows as a point here.
  QTest::newRow("comma") << ", 5"
                         << "0.5" << std::vector<ClipId>{5};
  QTest::newRow("keypad decimal") << "Num+1 Num+. Num+5"
                                  << "1.5" << std::vector<ClipId>{1, 5};
  QTest::newRow("Backspace") << "1 2 3 Backspace Backspace"
                             << "1" << std::vector<ClipId>{1, 2, 3};
  // On the blank display Backspace gives "0"; it does not leave the text empty.
  QTest::newRow("Backspace to zero") << "Backspace"
                                     << "0" << std::vector<ClipId>{};
}

void TestKeyboard::keys() {
  QFETCH(QString, keys);
  QFETCH(QString, display);
  QFETCH(std::vector<ClipId>, clips);
  FormFixture f;
  Type(f, keys);
  QCOMPARE(f.display(), display);
  QCOMPARE(f.clips, clips);
}

// A key held down sends repeated presses: each one a key, as clicks would be.
void TestKeyboard::heldKeyRepeats() {
  FormFixture f;
  // The events are built by hand because keyClick sends a release after each press and cannot set
  // the auto-repeat flag. The first press is a real one, the next two are repeats.
  for (bool repeat : {false, true, true}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"), repeat);
    QApplication::sendEvent(f.form.get(), &press);
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
  QApplication::sendEvent(f.form.get(), &release);
  QCOMPARE(f.display(), QString("777"));
  QCOMPARE(f.clips, (std::vector<ClipId>{7, 7, 7}));
}

// + on the empty display at start: its clip, then the same box as a click.
void TestKeyboard::failingKeyShowsTheBox() {
  FormFixture f;
  QString text;
  // Set up before the key is sent, so that the handler is in place when the box opens.
  f.ExpectBox([&](QMessageBox* box) {
    text = box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  Type(f, "+");
  // Keeps the event loop running until the box has been answered, or fails after a timeout.
  QTRY_VERIFY(f.expectationsMet());
  // The quotes are empty because the text that failed to convert was the blank display.
  QCOMPARE(text, QString("'' is not a valid floating point value."));
  Type(f, "3 =");
  QCOMPARE(f.display(), QString("3"));
  // The failed + still counts: its clip 11 comes first, and the form goes on taking keys
  // afterwards.
  QCOMPARE(f.clips, (std::vector<ClipId>{11, 3, 15}));
}

void TestKeyboard::copyPutsTheDisplayOnTheClipboard() {
  FormFixture f;
  // A known text beforehand, so that a copy that did nothing could not pass on something left on
  // the clipboard.
  QGuiApplication::clipboard()->setText("before");
  Type(f, "1 / 8 = Ctrl+C");
  QCOMPARE(f.display(), QString("0.125"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("0.125"));
  QCOMPARE(f.clips, (std::vector<ClipId>{1, 14, 8, 15}));  // copying says nothing
}

void TestKeyboard::paste_data() {
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("display");
  QTest::addColumn<std::vector<ClipId>>("clips");
  QTest::addColumn<bool>("box");
  // A paste is one action: it sounds once, with the clip of its last key.
  QTest::newRow("a sum") << "12+3="
                         << "15" << std::vector<ClipId>{15} << false;
  // Spaces, line breaks, tabs and letters drop out, leaving 12+3=. The C and the escape character
  // at the end must not clear the display, or it would show 0 instead of 15.
  QTest::newRow("everything else is skipped") << "1 2\n+\t3 = apples Cc\x1b"
                                              << "15" << std::vector<ClipId>{15} << false;
  QTest::newRow("x for times") << "6x7="
                               << "42" << std::vector<ClipId>{15} << false;
  // The E is skipped, so the keys are 1 and 5: the display reads 15, not 100000, and the clip is
  // that of the 5.
  QTest::newRow("no text reaches the display but through keys") << "1E5"
                                                                << "15" << std::vector<ClipId>{5} << false;
  QTest::newRow("a decimal number") << "1.5*2="
                                    << "3" << std::vector<ClipId>{15} << false;
  QTest::newRow("written operators") << QString::fromUtf8("3\u00D74=") << "12" << std::vector<ClipId>{15} << false;
  // The + fails on the blank display, so the 5 after it is never typed: the display stays blank
  // and the one clip is 11.
  QTest::newRow("a failing key ends the paste") << "+5"
                                                << "" << std::vector<ClipId>{11} << true;
}

void TestKeyboard::paste() {
  QFETCH(QString, clipboard);
  QFETCH(QString, display);
  QFETCH(std::vector<ClipId>, clips);
  QFETCH(bool, box);
  FormFixture f;
  bool boxShown = false;
  // Only rows that expect a box set up an answer for it.
  if (box) {
    f.ExpectBox([&](QMessageBox* shown) {
      boxShown = true;
      shown->button(QMessageBox::Ok)->click();
    });
  }
  QGuiApplication::clipboard()->setText(clipboard);
  Type(f, "Ctrl+V");
  // Waits for the box where the row expects one; otherwise the values already match and it passes
  // at once.
  QTRY_COMPARE(boxShown, box);
  QCOMPARE(f.display(), display);
  QCOMPARE(f.clips, clips);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"

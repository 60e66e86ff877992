// The mouse on the calculator's face: which control a point belongs to, when
// a click fires, what each hotspot does, the cursor, the context menu and the
// error box.

#include <set>
#include <stdexcept>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QtTest>

#include "engine/keypad.h"
#include "form_fixture.h"
#include "speech/vocabulary.h"
#include "ui/app_title.h"

using nimbrel::ClipId;
using nimbrel::test::ChooseItem;
using nimbrel::test::FormFixture;

// Lets the clip lists travel through QVariant, which addColumn and QFETCH use to store and fetch
// the "clips" columns below.
Q_DECLARE_METATYPE(std::vector<ClipId>)

namespace {

// A gesture written as "p x,y; m x,y; r x,y; d x,y; c x,y" (press, move with
// the button held, release, double click, slow click).
void Play(FormFixture& f, const QString& gesture) {
  for (const QString& step : gesture.split(';', Qt::SkipEmptyParts)) {
    // Trimming matters because every step after a "; " starts with a space. Untrimmed, " r
    // 191,312" would split into an empty verb, "r" and "191,312", and the coordinates would be
    // read from the wrong part.
    const QStringList parts = step.trimmed().split(' ');
    const QStringList xy = parts.at(1).split(',');
    const QPoint at(xy.at(0).toInt(), xy.at(1).toInt());
    const QString verb = parts.at(0);
    if (verb == "p") QTest::mousePress(f.window(), Qt::LeftButton, {}, at);
    if (verb == "m") QTest::mouseMove(f.window(), at);
    if (verb == "r") QTest::mouseRelease(f.window(), Qt::LeftButton, {}, at);
    // A double click is one gesture of its own. clickRule expects a single 5 from it, while two
    // "c" steps on the same spot must give 55.
    if (verb == "d") QTest::mouseDClick(f.window(), Qt::LeftButton, {}, at);
    if (verb == "c") f.Click(at);
  }
}

// How many times the focus signal of `window` reaches the application, as
// Qt's own account of the object's connections lists them.
int FocusConnectionsOf(QWindow* window) {
  static int count;
  count = 0;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
        if (line.contains(QLatin1String("_q_updateFocusObject"))) ++count;
      });
  window->dumpObjectInfo();
  qInstallMessageHandler(previous);
  return count;
}

}  // namespace

class TestMouse : public QObject {
  Q_OBJECT

 public:
  // QTEST_MAIN calls this before it creates the application object, the last moment at which the
  // platform can still be chosen.
  static void initMain() { nimbrel::test::UseOffscreenPlatform(); }

 private slots:
  // Runs once before the first test. Both error box tests later expect the title "Nimbrel".
  void initTestCase() { QApplication::setApplicationName(nimbrel::ApplicationTitle("build/bin/nimbrel")); }

  void eachHotspot_data();
  void eachHotspot();
  void clickRule_data();
  void clickRule();
  void exitHotspot_data();
  void exitHotspot();
  void cursor_data();
  void cursor();
  void rightClickOpensMenuAtPointer_data();
  void rightClickOpensMenuAtPointer();
  void menuItems_data();
  void menuItems();
  void menuKeyOpensMenuAtTheFocus_data();
  void menuKeyOpensMenuAtTheFocus();
  void middleButtonDoesNothing();
  void errorBoxThenNextClickWorks();
  void menuWaitsForRightRelease();
  void menuOpenedOftenHoldsNothingMore();
  void errorBoxShownOftenHoldsNothingMore();
  void errorWhileTheBoxIsOpenGetsABoxOnTop();
  void keyboardMenuRequestOpensAtTheFocus();
  void foreignErrorReachesTheBox();
  void resultReadAloudIsOneSound();
};

// After a 5, one centre click on each hotspot: what the display then shows
// and which clips played.
void TestMouse::eachHotspot_data() {
  QTest::addColumn<QString>("hotspot");
  QTest::addColumn<QString>("display");
  QTest::addColumn<std::vector<ClipId>>("clips");
  const struct {
    const char* hotspot;
    const char* display;
    // 0 stands for no clip, as in Image2's row.
    ClipId clip;
  } rows[] = {
      {"Image33", "51", 1}, {"Image32", "52", 2}, {"Image31", "53", 3}, {"Image38", "54", 4}, {"Image37", "55", 5},
      {"Image36", "56", 6}, {"Image6", "57", 7},  {"Image5", "58", 8},  {"Image4", "59", 9},  {"Image28", "50", 10},
      {"Image30", "0", 11}, {"Image29", "0", 12}, {"Image35", "0", 13}, {"Image34", "0", 14}, {"Image27", "0", 15},
      {"Image2", "0", 0},   {"Image1", "5", 16},
  };
  for (const auto& row : rows) {
    // The leading 5 is the clip of the Image37 click that starts every row. Image33 therefore
    // expects {5, 1}, and Image2 just {5}.
    std::vector<ClipId> clips{5};
    if (row.clip != 0) clips.push_back(row.clip);
    QTest::newRow(row.hotspot) << row.hotspot << row.display << clips;
  }
}

void TestMouse::eachHotspot() {
  QFETCH(QString, hotspot);
  QFETCH(QString, display);
  QFETCH(std::vector<ClipId>, clips);
  FormFixture f;
  f.ClickControl("Image37");
  f.ClickControl(qPrintable(hotspot));
  QCOMPARE(f.display(), display);
  QCOMPARE(f.clips, clips);
  // No hotspot in this table may close the window. The one that does, Image19, has its own test in
  // exitHotspot.
  QVERIFY(f.form->isVisible());
}

// 7 is Image6 (136..191, 277..312), 8 is Image5 (210..265, 277..312),
// 5 is Image37 (208..268, 228..264).
void TestMouse::clickRule_data() {
  QTest::addColumn<QString>("gesture");
  QTest::addColumn<QString>("display");
  QTest::addColumn<std::vector<ClipId>>("clips");
  QTest::newRow("press and release on 7") << "p 160,295; r 160,295"
                                          << "7" << std::vector<ClipId>{7};
  // The edges are inclusive, so 191,312 still belongs to 7. The rows at x 192 and y 313 below step
  // just outside and must give nothing.
  QTest::newRow("release on 7's last pixel") << "p 160,295; r 191,312"
                                             << "7" << std::vector<ClipId>{7};
  // A click needs its press and its release on the same control. Here neither 7 nor 8 may fire.
  QTest::newRow("slide off 7, release on 8") << "p 160,295; m 230,295; r 230,295"
                                             << "" << std::vector<ClipId>{};
  // Only where the button goes down and comes up counts. Leaving 7 on the way does not cancel the
  // click.
  QTest::newRow("slide off 7 and back") << "p 160,295; m 230,295; m 170,300; r 170,300"
                                        << "7" << std::vector<ClipId>{7};
  // x 200 lies between 7, which ends at 191, and 8, which starts at 210, so the press has no key
  // to belong to.
  QTest::newRow("press in a gap, release on 8") << "p 200,295; m 230,295; r 230,295"
                                                << "" << std::vector<ClipId>{};
  QTest::newRow("double click on 5") << "d 238,246"
                                     << "5" << std::vector<ClipId>{5};
  QTest::newRow("two slow clicks on 5") << "c 238,246; c 238,246"
                                        << "55" << std::vector<ClipId>{5, 5};
  QTest::newRow("one pixel right of 7") << "c 192,295"
                                        << "" << std::vector<ClipId>{};
  QTest::newRow("one pixel below 7") << "c 160,313"
                                     << "" << std::vector<ClipId>{};
  QTest::newRow("7's top-left pixel") << "c 136,277"
                                      << "7" << std::vector<ClipId>{7};
  QTest::newRow("display label") << "c 200,100"
                                 << "" << std::vector<ClipId>{};
  // The address takes the clicks on its own area, so the figure beneath stays silent at y 401. One
  // pixel higher, at y 400, the next row expects the figure's clip 16.
  QTest::newRow("web address over the figure") << "c 8,401; c 96,408"
                                               << "" << std::vector<ClipId>{};
  QTest::newRow("figure just above the address") << "c 50,400"
                                                 << "" << std::vector<ClipId>{16};
  QTest::newRow("credit caption") << "c 450,408"
                                  << "" << std::vector<ClipId>{};
  QTest::newRow("two keys in a row") << "c 160,295; c 230,295"
                                     << "78" << std::vector<ClipId>{7, 8};
}

void TestMouse::clickRule() {
  QFETCH(QString, gesture);
  QFETCH(QString, display);
  QFETCH(std::vector<ClipId>, clips);
  FormFixture f;
  Play(f, gesture);
  // Compared without waiting: the display and the clips must already be up to date when Play
  // returns.
  QCOMPARE(f.display(), display);
  QCOMPARE(f.clips, clips);
}

// Image19 (392..436, 36..64) lies over Label4, which reaches to x 438.
void TestMouse::exitHotspot_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<bool>("closes");
  QTest::newRow("Exit word") << QPoint(410, 45) << true;
  QTest::newRow("strip below the word, top") << QPoint(392, 59) << true;
  QTest::newRow("strip below the word, bottom") << QPoint(436, 64) << true;
  // Just past Image19's right edge at 436 but still within Label4, which must not close the window
  // by itself.
  QTest::newRow("word's column 437") << QPoint(437, 36) << false;
  QTest::newRow("word's column 438") << QPoint(438, 58) << false;
  QTest::newRow("one pixel below the strip") << QPoint(400, 65) << false;
}

void TestMouse::exitHotspot() {
  QFETCH(QPoint, at);
  QFETCH(bool, closes);
  FormFixture f;
  // Puts one known clip in the list first. Finding exactly {1} at the end shows that the click at
  // the tested point added none, whether or not it closed the window.
  f.ClickControl("Image33");
  f.Click(at);
  QCOMPARE(!f.form->isVisible(), closes);
  QCOMPARE(f.clips, std::vector<ClipId>{1});
}

void TestMouse::cursor_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<Qt::CursorShape>("shape");
  QTest::newRow("key 7") << QPoint(160, 295) << Qt::PointingHandCursor;
  QTest::newRow("clear key") << QPoint(140, 330) << Qt::PointingHandCursor;
  QTest::newRow("figure") << QPoint(50, 200) << Qt::PointingHandCursor;
  QTest::newRow("Exit strip") << QPoint(400, 62) << Qt::PointingHandCursor;
  QTest::newRow("gap between keys") << QPoint(200, 295) << Qt::ArrowCursor;
  QTest::newRow("one pixel right of 7") << QPoint(192, 295) << Qt::ArrowCursor;
  QTest::newRow("background") << QPoint(480, 200) << Qt::ArrowCursor;
  // The address lies over the figure and keeps the arrow, in line with clickRule, where clicking
  // it does nothing.
  QTest::newRow("web address") << QPoint(50, 405) << Qt::ArrowCursor;
  QTest::newRow("Exit word's column 438") << QPoint(438, 40) << Qt::ArrowCursor;
}

void TestMouse::cursor() {
  QFETCH(QPoint, at);
  QFETCH(Qt::CursorShape, shape);
  FormFixture f;
  // childAt gives the topmost visible child, or null where only the form itself lies. The check
  // that follows thus requires even the background point to be covered by a child widget.
  QWidget* under = f.form->childAt(at);
  QVERIFY(under);
  QCOMPARE(under->cursor().shape(), shape);
}

void TestMouse::rightClickOpensMenuAtPointer_data() {
  QTest::addColumn<QPoint>("at");
  QTest::newRow("key 7") << QPoint(160, 295);
  QTest::newRow("figure") << QPoint(50, 200);
  QTest::newRow("Exit word") << QPoint(410, 45);
  QTest::newRow("display label") << QPoint(200, 100);
  QTest::newRow("background") << QPoint(110, 20);
}

void TestMouse::rightClickOpensMenuAtPointer() {
  QFETCH(QPoint, at);
  FormFixture f;
  QPoint openedAt;
  // Registered before the click, so that the menu is expected when it appears. Escape then
  // dismisses it without choosing an item.
  f.ExpectPopup([&](QMenu* menu) {
    openedAt = menu->pos();
    QTest::keyClick(menu, Qt::Key_Escape);
  });
  f.Click(at, Qt::RightButton);
  QTRY_VERIFY(f.expectationsMet());
  // A menu's position is in global coordinates, so the clicked point has to be mapped from the
  // form first.
  QCOMPARE(openedAt, f.form->mapToGlobal(at));
  // The right click must not also act on what lies under it: no 7 typed, no clip from the figure,
  // no closing from the Exit word.
  QCOMPARE(f.display(), QString());
  QCOMPARE(f.clips, std::vector<ClipId>{});
  QVERIFY(f.form->isVisible());
}

void TestMouse::menuItems_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<std::vector<ClipId>>("clips");
  QTest::newRow("About") << "About1" << false << std::vector<ClipId>{16};
  QTest::newRow("Exit") << "Close1" << true << std::vector<ClipId>{};
  QTest::newRow("dismissed") << "" << false << std::vector<ClipId>{};
}

void TestMouse::menuItems() {
  QFETCH(QString, item);
  QFETCH(bool, closes);
  QFETCH(std::vector<ClipId>, clips);
  FormFixture f;
  QStringList shown;
  f.ExpectPopup([&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      shown << action->objectName() + (action->isSeparator() ? QStringLiteral("|-") : "|" + action->text());
    }
    ChooseItem(menu, qPrintable(item));
  });
  f.Click(QPoint(480, 200), Qt::RightButton);
  QTRY_VERIFY(f.expectationsMet());
  QCOMPARE(shown,
           QStringList({"About1|حول", "N1|-", "Close1|خروج", "N2|-", "ReadResults1|قراءة النتائج",
                        "ReadNormal1|سرعة عادية", "ReadFast1|سريعة", "ReadFastest1|الأسرع", "N3|-", "ReadNumbers1|كعدد",
                        "ReadDigits1|رقمًا رقمًا", "N4|-", "VoiceArabic1|صوت عربي", "VoiceEnglish1|صوت إنجليزي"}));
  QCOMPARE(!f.form->isVisible(), closes);
  QCOMPARE(f.clips, clips);
  QVERIFY(!f.clipWhileMenuOpen);
}

namespace {

// Where the keyboard opens the menu: below the control in focus.
QPoint BelowTheFocus(FormFixture& f) {
  const nimbrel::face::Box& focused = f.form->Face().Bounds(f.form->Face().Focus());
  return f.form->mapToGlobal(QPoint(focused.x, focused.y + focused.height));
}

}  // namespace

void TestMouse::menuKeyOpensMenuAtTheFocus_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
  QTest::newRow("shift F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestMouse::menuKeyOpensMenuAtTheFocus() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  FormFixture f;
  // On the display, where the focus starts, then on the key one.
  for (const bool tabbed : {false, true}) {
    if (tabbed) QTest::keyClick(f.form.get(), Qt::Key_Tab);
    QPoint openedAt;
    f.ExpectPopup([&](QMenu* menu) {
      openedAt = menu->pos();
      menu->close();
    });
    QTest::keyClick(f.form.get(), Qt::Key(key), modifiers);
    QTRY_VERIFY(f.expectationsMet());
    QCOMPARE(openedAt, BelowTheFocus(f));
  }
  QCOMPARE(f.form->Face().Focus(), nimbrel::face::FindStored("Image33"));
}

void TestMouse::middleButtonDoesNothing() {
  FormFixture f;
  f.Click(QPoint(160, 295), Qt::MiddleButton);
  // A point on the background, after one on key 7. No popup is registered as expected, so a menu
  // opening at either would be an unexpected one.
  f.Click(QPoint(480, 200), Qt::MiddleButton);
  QCOMPARE(f.display(), QString());
  QCOMPARE(f.clips, std::vector<ClipId>{});
}

// At start the display is empty, so + cannot read it: its clip plays, then
// the box tells why, and afterwards the keys work.
void TestMouse::errorBoxThenNextClickWorks() {
  FormFixture f;
  QString text, title;
  // These starting values differ from the ones checked below, so a handler that never ran could
  // not pass by accident.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Only the count is used after the box closes. The buttons belong to the box, so these pointers
  // must not be followed by then.
  QList<QAbstractButton*> buttons;
  Qt::WindowModality modality = Qt::NonModal;
  bool keysBlocked = false;
  f.ExpectBox([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    buttons = box->buttons();
    modality = box->windowModality();
    // A key clicked while the box is open does nothing.
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(160, 295));
    // Read while the box is still open; a click that got through to key 7 would have put a digit
    // here.
    keysBlocked = f.display().isEmpty();
    box->button(QMessageBox::Ok)->click();
  });
  f.ClickControl("Image30");
  QTRY_VERIFY(f.expectationsMet());
  // The quotes enclose the text that could not be read, here the empty display.
  QCOMPARE(text, QString("'' is not a valid floating point value."));
  QCOMPARE(title, QString("Nimbrel"));
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(buttons.size(), 1);
  QCOMPARE(modality, Qt::ApplicationModal);
  QVERIFY(keysBlocked);
  QCOMPARE(f.display(), QString());
  // The failed read does not undo the choice of operation: + stays pending after the box is
  // closed.
  QCOMPARE(f.form->registers().PendingOp, nimbrel::kOpAdd);

  f.ClickControl("Image31");
  f.ClickControl("Image27");
  // Image27 shows 0 after a lone 5 in eachHotspot. Here, with + pending and 3 typed, it must show
  // 3.
  QCOMPARE(f.display(), QString("3"));
  // No 7 between 11 and 3: the key clicked behind the box played no clip either.
  QCOMPARE(f.clips, (std::vector<ClipId>{11, 3, 15}));
}

// The right button's press is not a request for the menu; its release is.
void TestMouse::menuWaitsForRightRelease() {
  FormFixture f;
  bool opened = false;
  QTest::mousePress(f.window(), Qt::RightButton, {}, QPoint(160, 295));
  QTest::qWait(100);  // a popup would be caught by the watchdog as unexpected
  QVERIFY(!QApplication::activePopupWidget());
  // Registered only now, so that a menu opened by the press alone would still count as unexpected
  // during the wait above.
  f.ExpectPopup([&](QMenu* menu) {
    opened = true;
    menu->close();
  });
  QTest::mouseRelease(f.window(), Qt::RightButton, {}, QPoint(160, 295));
  QTRY_VERIFY(f.expectationsMet());
  QVERIFY(opened);
  QCOMPARE(f.clips, std::vector<ClipId>{});
}

// The one menu is opened many times in a long session: what Qt links to its
// window while it is open is let go once it has closed, so nothing gathers.
void TestMouse::menuOpenedOftenHoldsNothingMore() {
  FormFixture f;
  QWindow* menuWindow = nullptr;
  for (int opening = 0; opening < 30; ++opening) {
    f.ExpectPopup([&](QMenu* menu) {
      menuWindow = menu->windowHandle();
      QTest::keyClick(menu, Qt::Key_Escape);
    });
    f.Click(QPoint(160, 295), Qt::RightButton);
    QTRY_VERIFY(f.expectationsMet());
    QTRY_VERIFY(!QApplication::activePopupWidget());
  }
  QVERIFY(menuWindow);
  QCOMPARE(FocusConnectionsOf(menuWindow), 0);
  QVERIFY(f.form->isVisible());
}

// A day of errors: each box draws the same icons as the first, so the
// pixmap cache has nothing new to keep, and a closed box leaves no window
// behind in the list that screen readers read.
void TestMouse::errorBoxShownOftenHoldsNothingMore() {
  FormFixture f;
  const QWindowList windowsBefore = QGuiApplication::topLevelWindows();
  std::set<qint64> iconKeys, okIconKeys;
  for (int error = 0; error < 20; ++error) {
    f.ExpectBox([&](QMessageBox* box) {
      iconKeys.insert(box->iconPixmap().cacheKey());
      okIconKeys.insert(box->button(QMessageBox::Ok)->icon().cacheKey());
      QCOMPARE(box->text(), QString("'' is not a valid floating point value."));
      QCOMPARE(box->icon(), QMessageBox::Critical);
      box->button(QMessageBox::Ok)->click();
    });
    f.ClickControl("Image30");  // + on the empty display
    QTRY_VERIFY(f.expectationsMet());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QGuiApplication::topLevelWindows(), windowsBefore);
  }
  QCOMPARE(iconKeys.size(), std::size_t{1});
  QCOMPARE(okIconKeys.size(), std::size_t{1});
  QCOMPARE(f.form->findChildren<QMessageBox*>().size(), 1);
  f.ClickControl("Image31");
  QCOMPARE(f.display(), QString("3"));
}

// Should a second error come while the box is open, it is told in a box of
// its own, and closing both leaves the calculator as it was.
void TestMouse::errorWhileTheBoxIsOpenGetsABoxOnTop() {
  FormFixture f;
  QStringList told;
  f.AnswerAll(
      [&](QMessageBox* box) {
        told << box->text();
        box->button(QMessageBox::Ok)->click();
      },
      {});
  f.ExpectBox([&](QMessageBox* first) {
    told << first->text();
    f.form->ShowErrorBox("Second.");  // returns once the box on top is closed
    QVERIFY(first->isVisible());
    first->button(QMessageBox::Ok)->click();
  });
  f.form->ShowErrorBox("First.");
  QCOMPARE(told, (QStringList{"First.", "Second."}));
  QTRY_VERIFY(!QApplication::activeModalWidget());
  f.ClickControl("Image31");
  QCOMPARE(f.display(), QString("3"));
}

// A context-menu request from the keyboard, as the platform reports it
// whatever key the user's desktop maps to it, opens the menu just below the
// control in focus.
void TestMouse::keyboardMenuRequestOpensAtTheFocus() {
  FormFixture f;
  QPoint openedAt;
  f.ExpectPopup([&](QMenu* menu) {
    openedAt = menu->pos();
    menu->close();
  });
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(250, 200), f.form->mapToGlobal(QPoint(250, 200)));
  QApplication::sendEvent(f.form.get(), &request);
  QTRY_VERIFY(f.expectationsMet());
  QCOMPARE(openedAt, BelowTheFocus(f));
}

// A failure that is not one of the calculator's own (out of memory, say)
// reaches the same box, and the window goes on.
void TestMouse::foreignErrorReachesTheBox() {
  FormFixture f;
  // Makes playing a clip throw a standard exception from inside the handling of the click.
  f.onClip = [](ClipId) { throw std::runtime_error("Out of memory"); };
  QString text, title;
  f.ExpectBox([&](QMessageBox* box) {
    text = box->text();
    title = box->windowTitle();
    box->button(QMessageBox::Ok)->click();
  });
  f.Click(QPoint(160, 295));
  QTRY_VERIFY(f.expectationsMet());
  // The box closes the sentence: the exception's text has no full stop, the shown text has one.
  QCOMPARE(text, QString("Out of memory."));
  QCOMPARE(title, QString("Nimbrel"));
  QVERIFY(f.form->isVisible());
  // Removes the throwing hook, so that the next click can play its clip and finish.
  f.onClip = {};
  f.ClickControl("Image5");
  QCOMPARE(f.display(), QString("8"));  // the 7 failed at its clip, before its digit
}

// Read aloud, a result is one sound made of the equals key's clip and the
// result's words, from the program's own clips: the equals clip starts once.
// Each key before it is one clip of its own.
void TestMouse::resultReadAloudIsOneSound() {
  FormFixture f;
  f.form->Face().SetReadingResults(true);
  for (const char* key : {"Image32", "Image30", "Image4", "Image27"}) f.ClickControl(key);  // 2 + 9 =
  QCOMPARE(f.display(), QString("11"));
  namespace speech = nimbrel::speech;
  const ClipId eleven = speech::WordOf(speech::Voice::Arabic, speech::Meaning::Eleven).clips[0];
  QCOMPARE(f.sounds, (std::vector<std::vector<ClipId>>{{2}, {11}, {9}, {15, eleven}}));
}

// Supplies main and creates the QApplication that the widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMouse)
#include "tst_mouse.moc"

// Where the window starts: at 256,140 whenever it fits on the screen there,
// wholly on the screen otherwise. The whole window runs on a 640 x 512 screen
// (a 1280 x 1024 one at 200 %), where 256,140 does not fit.

#include <QDir>
#include <QScreen>
#include <QtTest>

#include "form_fixture.h"
#include "ui/placement.h"

using nimbrel::PlaceOnScreen;

class TestPlacement : public QObject {
  Q_OBJECT

 public:
  static void initMain() {
    static const QString config = QDir::temp().filePath("nimbrel-placement-screen.json");
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 640, "height": 512}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  }

 private slots:
  void place_data();
  void place();
  void windowOnASmallScreen();
};

void TestPlacement::place_data() {
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QPoint>("placed");
  const QPoint wanted(256, 140);  // for a 503 x 418 window
  QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << wanted;
  QTest::newRow("just fits") << QRect(0, 0, 759, 558) << wanted;
  QTest::newRow("one pixel too narrow") << QRect(0, 0, 758, 558) << QPoint(255, 140);
  QTest::newRow("one pixel too short") << QRect(0, 0, 759, 557) << QPoint(256, 139);
  QTest::newRow("1280 x 1024 at 200 %") << QRect(0, 0, 640, 512) << QPoint(137, 94);
  QTest::newRow("smaller than the window") << QRect(0, 0, 400, 300) << QPoint(0, 0);
  QTest::newRow("a panel on the left") << QRect(300, 0, 724, 768) << QPoint(300, 140);
  QTest::newRow("a panel at the top") << QRect(0, 200, 1024, 568) << QPoint(256, 200);
  QTest::newRow("a screen to the right of the point") << QRect(1280, 0, 1024, 768) << QPoint(1280, 140);
}

void TestPlacement::place() {
  QFETCH(QRect, available);
  QFETCH(QPoint, placed);
  QCOMPARE(PlaceOnScreen(QPoint(256, 140), QSize(503, 418), available), placed);
}

void TestPlacement::windowOnASmallScreen() {
  nimbrel::test::FormFixture f;
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QCOMPARE(screen, QRect(0, 0, 640, 512));
  QVERIFY(screen.contains(f.form->frameGeometry()));
  QCOMPARE(f.form->pos(), QPoint(137, 94));
  // Every key and the Exit word still work where they are painted.
  f.ClickControl("Image6");
  QCOMPARE(f.display(), QString("7"));
  f.ClickControl("Image19");
  QVERIFY(!f.form->isVisible());
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"

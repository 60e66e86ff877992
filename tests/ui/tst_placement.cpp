// Where the window starts, on the screen Qt reports: the face's rule
// (tests/face has its table) on a 640 x 512 screen (a 1280 x 1024 one at
// 200 %), where 256,140 does not fit.

#include <QDir>
#include <QScreen>
#include <QtTest>

#include "form_fixture.h"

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
  void windowOnASmallScreen();
};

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

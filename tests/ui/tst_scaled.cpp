// The window on a screen of two device pixels per pixel (QT_SCALE_FACTOR=2):
// the face is the picture drawn at twice the size, shown pixel for pixel,
// while every control keeps its place and size in the window's own pixels.

#include <QTemporaryDir>
#include <QtTest>

#include "form_fixture.h"
#include "resources/assets.h"

using nimbrel::TImage;
using nimbrel::test::FormFixture;

namespace {

// A picture's pixels, whatever ratio its name gives it ("@2x").
QImage Read(const char* path) {
  QImage image = QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

// What a TImage shows, in device pixels.
QImage Grabbed(TImage& image) {
  QImage grabbed = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
  grabbed.setDevicePixelRatio(1);
  return grabbed;
}

// A TImage shown on its own at its picture's size.
QImage Shown(TImage& image) {
  image.resize(image.picture().deviceIndependentSize().toSize());
  image.show();
  if (!QTest::qWaitForWindowExposed(&image)) return {};
  return Grabbed(image);
}

QImage Filled(int size, QColor colour) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

}  // namespace

class TestScaled : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    FormFixture f;
    QCOMPARE(f.form->devicePixelRatioF(), 2.0);
  }

  void faceIsTheLargerPictureShownPixelForPixel() {
    FormFixture f;
    // The background control alone, without the labels over it.
    const QImage shown = Grabbed(*f.control<TImage>("Image39"));
    QCOMPARE(shown.size(), QSize(1006, 836));
    const QImage larger = Read(nimbrel::kFacePicture2xPath);
    QCOMPARE(larger.size(), QSize(1008, 836));
    QCOMPARE(shown, larger.copy(0, 0, 1006, 836));
    // Not the face's own pixels blown up, which look much the same.
    const QImage doubled = Read(nimbrel::kFacePicturePath).scaled(1008, 836);
    QVERIFY(shown != doubled.copy(0, 0, 1006, 836));
  }

  void controlsKeepTheirPlacesAndKeysTheirClicks() {
    FormFixture f;
    QCOMPARE(f.form->size(), QSize(503, 418));
    QCOMPARE(f.control("Image39")->geometry(), QRect(0, 0, 503, 418));
    QCOMPARE(f.control("Image6")->geometry(), QRect(136, 277, 56, 36));
    QCOMPARE(f.control("Label1")->pos(), QPoint(156, 75));
    // The picture as given stays the face's own size.
    QCOMPARE(f.control<TImage>("Image39")->picture().size(), QSize(504, 418));
    f.ClickControl("Image6");
    f.ClickControl("Image36");
    QCOMPARE(f.display(), QString("76"));
  }

  // The larger picture is found beside a file on disk too, and a picture
  // without one is shown as it is, scaled by the screen.
  void largerPictureBesideTheFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(Filled(10, Qt::red).save(dir.filePath("alone.png")));
    QVERIFY(Filled(10, Qt::red).save(dir.filePath("pair.bmp")));
    QVERIFY(Filled(20, Qt::blue).save(dir.filePath("pair@2x.png")));

    TImage alone;
    alone.setPictureFile(dir.filePath("alone.png"));
    QCOMPARE(Shown(alone), Filled(20, Qt::red));

    TImage pair;
    pair.setPictureFile(dir.filePath("pair.bmp"));
    QCOMPARE(pair.picture().size(), QSize(10, 10));
    QCOMPARE(Shown(pair), Filled(20, Qt::blue));

    // A picture given as such drops the larger one of the file before it.
    pair.setPicture(QPixmap::fromImage(Filled(10, Qt::green)));
    QCOMPARE(Grabbed(pair), Filled(20, Qt::green));
  }
};

QTEST_MAIN(TestScaled)
#include "tst_scaled.moc"

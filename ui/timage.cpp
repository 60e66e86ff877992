#include "ui/timage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "face/rules.h"

namespace nimbrel {
namespace {

QPixmap ReadPicture(const QString& path) {
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture) {
  picture_ = picture;
  largerFile_.clear();  // a picture given as such has no larger drawing
  larger_ = QPixmap();
  update();
}

void TImage::setPictureFile(const QString& path) {
  pictureFile_ = path;
  setPicture(ReadPicture(path));
  const QFileInfo file(path);
  const QString larger = file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("@2x.png");
  if (QFileInfo::exists(larger)) largerFile_ = larger;
}

void TImage::paintEvent(QPaintEvent*) {
  const QPixmap& shown = Shown();
  if (shown.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, shown);
}

const QPixmap& TImage::Shown() {
  if (face::PictureScale(devicePixelRatioF()) == 1 || largerFile_.isEmpty()) return picture_;
  // Read on the first paint at such a ratio, so a screen of one device
  // pixel per pixel never decodes it.
  if (larger_.isNull()) {
    larger_ = ReadPicture(largerFile_);
    if (larger_.isNull()) {
      largerFile_.clear();  // tried once; the picture itself stays
      return picture_;
    }
    // Twice the pixels in the same logical size: the control's places and
    // sizes stay as they are.
    larger_.setDevicePixelRatio(2);
  }
  return larger_;
}

}  // namespace nimbrel

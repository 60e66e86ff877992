#include "ui/timage.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "ui/left_button.h"
#include "ui/run_handler.h"

namespace nimbrel {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void TImage::setPictureFile(const QString& path) {
  pictureFile_ = path;
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  setPicture(QPixmap::fromImage(reader.read()));
}

void TImage::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

// Qt's implicit grab keeps every event of a press with the control pressed.
void TImage::mousePressEvent(QMouseEvent* event) {
  if (TakeLeftButton(event)) marked_ = true;
}

// The press that completes a double click captures but does not mark.
void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (TakeLeftButton(event)) marked_ = false;
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  if (!TakeLeftButton(event)) return;
  const bool fire = marked_ && rect().contains(event->position().toPoint());
  marked_ = false;  // cleared first: a failing handler leaves no click behind
  if (fire && OnClick) RunHandler(OnClick);
}

}  // namespace nimbrel

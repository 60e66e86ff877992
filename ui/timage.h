#pragma once
// TImage: one picture control of the calculator's face.
//
// The face is a single painted picture; the keys, the figure and the Exit word
// are made to work by picture-less TImages lying over them (hotspots). A
// hotspot needs its own click rule, not QAbstractButton's: the control under a
// left press takes the capture, a single press marks it, the press that
// completes a double click does not, and on release the mark is cleared before
// the click fires, and only when the release point is inside the control's
// own rectangle. So a double click on a key enters it once, and sliding off a
// key before letting go cancels it. Other buttons are left to the window,
// which opens its context menu on a right-button release.

#include <functional>
#include <span>

#include <QPixmap>
#include <QWidget>

namespace nimbrel {

// Bytes stored in the program's read-only image (a picture, a clip) are clean
// copies of the executable file. Once they are not wanted for a while the
// kernel may take their pages back out of the program's memory; it reads them
// in again, from its cache or the file, if they are ever touched. Does
// nothing to bytes anywhere else, such as the heap.
void ReleaseStoredBytes(std::span<const unsigned char> bytes) noexcept;

class TImage : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
  Q_PROPERTY(QString pictureFile READ pictureFile WRITE setPictureFile)

 public:
  explicit TImage(QWidget* parent = nullptr);

  // Painted at its natural size at the top-left corner, never scaled; a
  // hotspot has none and paints nothing.
  const QPixmap& picture() const { return picture_; }
  void setPicture(const QPixmap& picture);

  // Loads the picture from a file or resource, in the format its suffix
  // names: Qt then has no need to load every image plugin to guess it.
  const QString& pictureFile() const { return pictureFile_; }
  void setPictureFile(const QString& path);

  // The click handler; run through RunHandler, so an error it raises ends in
  // the error box, never in Qt's event dispatch.
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap picture_;
  QString pictureFile_;
  bool marked_ = false;
};

}  // namespace nimbrel

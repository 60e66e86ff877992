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

#include <QPixmap>
#include <QWidget>

namespace nimbrel {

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
  // When the same picture drawn at twice the size lies beside it as
  // "<name>@2x.png", a screen of more than one device pixel per pixel shows
  // that one instead, at the same place and logical size.
  const QString& pictureFile() const { return pictureFile_; }
  void setPictureFile(const QString& path);

  // The click handler; run through RunHandler, so an error it raises ends in
  // the error box, never in Qt's event dispatch.
  std::function<void()> OnClick;

  // Does what a click does, for the mouse, the keyboard and screen readers
  // alike. Returns false when there is no handler or it failed (the error box
  // has then been shown).
  bool Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The picture for this control's device pixel ratio.
  const QPixmap& Shown();

  QPixmap picture_;
  QString pictureFile_;
  QString largerFile_;  // the "@2x" picture; read when first shown
  QPixmap larger_;
  bool marked_ = false;
};

}  // namespace nimbrel

#pragma once
// TImage: one picture control of the calculator's face.
//
// The face is a single painted picture; the keys, the figure and the Exit word
// are made to work by picture-less TImages lying over them (hotspots). Mouse
// presses go on to the window, whose face applies the click rule
// (face/click_rule.h); a TImage is here for what only a widget can carry: the
// picture, the cursor, the keyboard's focus and a screen reader's interface.

#include <cstddef>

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

  // Which control of the face's stored layout this is (face/layout.h), for
  // whoever asks of the widget alone, as a screen reader does; kNoControl
  // for one made outside the window.
  static constexpr std::size_t kNoControl = static_cast<std::size_t>(-1);
  std::size_t Control() const { return control_; }
  void SetControl(std::size_t control) { control_ = control; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The picture for this control's device pixel ratio.
  const QPixmap& Shown();

  QPixmap picture_;
  QString pictureFile_;
  QString largerFile_;  // the "@2x" picture; read when first shown
  QPixmap larger_;
  std::size_t control_ = kNoControl;
};

}  // namespace nimbrel

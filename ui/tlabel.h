#pragma once
// TLabel: a caption drawn straight onto the calculator's face.
//
// The labels are transparent: the painted face shows around and behind their
// letters. Where a label lies for its text is the face's rule (face/rules.h);
// the window places it there. The display label reads right to left when the
// user's locale does: it then lays its text out with a right-to-left
// paragraph direction, so a negative number shows its minus sign at the
// right end. Mouse presses on a label go on to the window, whose face decides
// what they do (nothing: a label takes a left press and does nothing).

#include <cstddef>

#include <QColor>
#include <QString>
#include <QWidget>

namespace nimbrel {

class TLabel : public QWidget {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);

  const QString& caption() const { return caption_; }
  // Setting the same text again changes nothing.
  void setCaption(const QString& caption);

  // Text colour; invalid means the platform's window-text colour.
  QColor color() const { return color_; }
  void setColor(const QColor& color);

  // Character height of the label's font, in pixels: the face is laid out in
  // pixels, so the text must not follow the screen's points-per-inch.
  int pixelHeight() const;
  void setPixelHeight(int pixels);

  // Whether the label reads right to left (the face's rule for this label
  // under the user's locale).
  bool rightToLeftInForce() const { return rtlInForce_; }
  void setRightToLeftInForce(bool rightToLeft) { rtlInForce_ = rightToLeft; }

  // The size of one line of `text` in the label's font.
  QSize Measure(const QString& text) const;

  // Which control of the face's stored layout this is (face/layout.h).
  std::size_t Control() const { return control_; }
  void SetControl(std::size_t control) { control_ = control; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QColor color_;
  bool rtlInForce_ = false;
  std::size_t control_ = static_cast<std::size_t>(-1);
};

}  // namespace nimbrel

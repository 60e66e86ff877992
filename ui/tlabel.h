#pragma once
// TLabel: a caption drawn straight onto the calculator's face.
//
// The labels are transparent (the painted face shows around and behind their
// letters) and size themselves to their text as one line, an empty caption
// being measured as one space. The display label reads right to left when the
// user's locale does: it then keeps its right edge where it is and grows to
// the left, and lays its text out with a right-to-left paragraph direction,
// so a negative number shows its minus sign at the right end.
//
// A label is not transparent to the mouse: a press on it is captured by it and
// does nothing, as the hotspot under it must not fire.

#include <QColor>
#include <QString>
#include <QWidget>

namespace nimbrel {

class TLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)
  Q_PROPERTY(QColor color READ color WRITE setColor)
  Q_PROPERTY(int pixelHeight READ pixelHeight WRITE setPixelHeight)
  Q_PROPERTY(bool biDiRightToLeft READ biDiRightToLeft WRITE setBiDiRightToLeft)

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

  // The label's own reading-direction setting; in force only when the
  // layout is loaded under a right-to-left locale.
  bool biDiRightToLeft() const { return biDiRightToLeft_; }
  void setBiDiRightToLeft(bool rightToLeft) { biDiRightToLeft_ = rightToLeft; }
  bool rightToLeftInForce() const { return rtlInForce_; }

  // Called once the whole layout has been read: from here on the label
  // follows its text. rightToLeftLocale says whether the user's locale
  // writes right to left.
  void Loaded(bool rightToLeftLocale);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void AdjustBounds();

  QString caption_;
  QColor color_;
  bool biDiRightToLeft_ = false;
  bool rtlInForce_ = false;
  bool loaded_ = false;
};

}  // namespace nimbrel

#include "ui/tlabel.h"

#include <utility>

#include <QAccessible>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "ui/left_button.h"

namespace nimbrel {

namespace {

constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextExpandTabs | Qt::AlignTop | Qt::AlignAbsolute;

}  // namespace

TLabel::TLabel(QWidget* parent) : QWidget(parent) {}

void TLabel::setCaption(const QString& caption) {
  if (caption == caption_) return;
  const QString previous = std::exchange(caption_, caption);
  // Screen readers hear what the label shows, the display's text included.
  setAccessibleName(caption_);
  AdjustBounds();
  update();
  // They are told of the new text whether or not the label has focus, so a
  // key pressed anywhere is followed by the display it leaves.
  QAccessibleTextUpdateEvent changed(this, 0, previous, caption_);
  QAccessible::updateAccessibility(&changed);
}

void TLabel::setColor(const QColor& color) {
  color_ = color;
  update();
}

int TLabel::pixelHeight() const { return font().pixelSize(); }

void TLabel::setPixelHeight(int pixels) {
  QFont f = font();
  f.setPixelSize(pixels);
  setFont(f);
}

void TLabel::Loaded(bool rightToLeftLocale) {
  rtlInForce_ = biDiRightToLeft_ && rightToLeftLocale;
  loaded_ = true;
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  if (!loaded_) return;
  const QFontMetrics metrics(font());
  const QString measured = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
  const QSize size = metrics.size(kTextFlags, measured);
  if (rtlInForce_) {
    setGeometry(geometry().right() + 1 - size.width(), y(), size.width(), size.height());
  } else {
    resize(size);
  }
}

void TLabel::paintEvent(QPaintEvent*) {
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
  painter.setFont(font());
  if (rtlInForce_) {
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.drawText(rect(), kTextFlags | Qt::AlignRight, caption_);
  } else {
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(rect(), kTextFlags | Qt::AlignLeft, caption_);
  }
}

void TLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) AdjustBounds();
  QWidget::changeEvent(event);
}

// A left press on a label is taken and does nothing.
void TLabel::mousePressEvent(QMouseEvent* event) { TakeLeftButton(event); }
void TLabel::mouseDoubleClickEvent(QMouseEvent* event) { TakeLeftButton(event); }
void TLabel::mouseReleaseEvent(QMouseEvent* event) { TakeLeftButton(event); }

}  // namespace nimbrel

#include "ui/tlabel.h"

#include <utility>

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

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

QSize TLabel::Measure(const QString& text) const { return QFontMetrics(font()).size(kTextFlags, text); }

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

}  // namespace nimbrel

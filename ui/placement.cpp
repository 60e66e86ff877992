#include "ui/placement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

namespace nimbrel {

QPoint PlaceOnScreen(QPoint wanted, QSize size, const QRect& available) {
  const QRect window(wanted, size);
  if (available.contains(window)) return wanted;
  // Past the right or bottom edge first, so that the top-left corner wins
  // when the window is larger than the screen.
  const int x = std::max(std::min(wanted.x(), available.right() + 1 - size.width()), available.left());
  const int y = std::max(std::min(wanted.y(), available.bottom() + 1 - size.height()), available.top());
  return {x, y};
}

QPoint PlaceOnItsScreen(QPoint wanted, QSize size) {
  QScreen* screen = QGuiApplication::screenAt(wanted);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return wanted;
  return PlaceOnScreen(wanted, size, screen->availableGeometry());
}

}  // namespace nimbrel

#pragma once
// The face's controls act on the left button alone and leave every other
// button to the window, which opens its menu on a right-button release.

#include <QMouseEvent>

namespace nimbrel {

// Accepts a left-button event (it stays with this control) and returns true;
// ignores any other so that it travels on to the window.
inline bool TakeLeftButton(QMouseEvent* event) {
  event->setAccepted(event->button() == Qt::LeftButton);
  return event->isAccepted();
}

}  // namespace nimbrel

#pragma once
// Where the calculator's window starts. It always starts at the same place,
// and nothing in the program moves it afterwards; but on a screen too small
// for it there (or at a large scale factor) the keys and the Exit word would
// be out of reach with no frame to drag the window by, so it then starts
// wholly on the screen instead.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace nimbrel {

// `wanted` when a window of `size` fits in `available` there; otherwise the
// nearest position that keeps it inside, or the top-left corner of
// `available` when it is larger than that.
QPoint PlaceOnScreen(QPoint wanted, QSize size, const QRect& available);

// The same for the screen that holds `wanted`, or the primary screen when
// no screen does, within the area its task bars and docks leave free.
QPoint PlaceOnItsScreen(QPoint wanted, QSize size);

}  // namespace nimbrel

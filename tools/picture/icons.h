#pragma once

#include <QImage>

namespace picture {

// The application icon: a flat light-grey calculator, its display and keys cut
// out of it, 32 x 32. Exactly 656 of its pixels are opaque.
QImage applicationIcon();

// The window icon: a round emblem, a dark ring lit from the upper left around
// a white star, at the given size (32 or 16).
QImage windowIcon(int size);

}  // namespace picture

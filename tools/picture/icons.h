#pragma once

#include <QByteArray>
#include <QImage>

namespace picture {

// The application icon: a flat light-grey calculator, its display and keys cut
// out of it, 32 x 32. Exactly 656 of its pixels are opaque.
QImage applicationIcon();

// How the window icon's star is edged: hard for the 16-colour icon file, where
// a blended edge would only turn its points grey; smooth in full colour.
enum class StarEdges { Hard, Smooth };

// The window icon: a round emblem, a dark ring lit from the upper left around
// a white star, at the given size (16, or 32 and up).
QImage windowIcon(int size, StarEdges edges = StarEdges::Hard);

// The same emblem as a scalable SVG document on a 32-unit square, its star
// smooth, for the desktop's icon theme.
QByteArray windowIconSvg();

}  // namespace picture

#pragma once
// FaceScale: face units and the screen's pixels. The face is laid out in face
// units (face/layout.h), the pixels of a screen of 96 dots per inch, and the
// Face takes and gives nothing else. The program is DPI aware (its manifest
// says so, per monitor), so the system does not stretch its window: on a
// screen of more dots per inch the window lays the face out in the screen's
// own pixels, through this one conversion, and paints it with the picture and
// fonts for that scale. Whatever shows a place of the face on the screen (the
// window's size, the labels, a focus frame, a screen reader's locations) goes
// through it; whatever comes from the screen (the mouse) comes back through
// it.
//   at 192 dpi:  ToScreen(503) == 1006   ToFace(POINT{333, 491}) == {166, 245}
//   at 144 dpi:  ToScreen(503) == 754    ToFaceCeil(61) == 41

#include <windows.h>

#include "face/layout.h"

namespace nimbrel::win32 {

class FaceScale {
 public:
  static constexpr int kFaceDpi = USER_DEFAULT_SCREEN_DPI;

  constexpr FaceScale() = default;
  explicit constexpr FaceScale(int dpi) : dpi_(dpi > 0 ? dpi : kFaceDpi) {}

  constexpr int Dpi() const { return dpi_; }
  // The screen's pixels per face unit.
  constexpr double Factor() const { return static_cast<double>(dpi_) / kFaceDpi; }

  // A place or length in face units, in the screen's pixels (rounded down;
  // a box's edges are each scaled, so boxes that meet still meet).
  constexpr int ToScreen(int units) const { return FloorDiv(units * dpi_, kFaceDpi); }
  constexpr RECT ToScreen(const face::Box& box) const {
    return {ToScreen(box.x), ToScreen(box.y), ToScreen(box.Right()), ToScreen(box.Bottom())};
  }
  // A point of the screen (client or screen coordinates) in face units:
  // the face unit it lies in.
  constexpr face::Point ToFace(POINT p) const {
    return {FloorDiv(static_cast<int>(p.x) * kFaceDpi, dpi_), FloorDiv(static_cast<int>(p.y) * kFaceDpi, dpi_)};
  }
  // A measured length in face units, rounded up: what covers it.
  constexpr int ToFaceCeil(int pixels) const { return -FloorDiv(-pixels * kFaceDpi, dpi_); }

  friend constexpr bool operator==(const FaceScale&, const FaceScale&) = default;

 private:
  static constexpr int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

  int dpi_ = kFaceDpi;
};

static_assert(FaceScale(192).ToScreen(503) == 1006 && FaceScale(192).ToFace(POINT{333, 491}) == face::Point{166, 245});
static_assert(FaceScale(144).ToScreen(503) == 754 && FaceScale(144).ToFaceCeil(61) == 41);
static_assert(FaceScale(96).ToScreen(-7) == -7 && FaceScale(192).ToFace(POINT{-1, 0}) == face::Point{-1, 0});

}  // namespace nimbrel::win32

#pragma once
// The click rule of the face's controls, as a small state machine fed with
// the left button's events.
//
// The control under a left press takes the capture; a single press marks it,
// the press that completes a double click does not; on release the mark is
// cleared before the click fires, and the click fires only when the release
// point is inside the control's own rectangle. So a double click on a key
// enters it once, and sliding off a key before letting go cancels it. A press
// that is taken away (another window takes the mouse) ends without a click.

#include <cstddef>
#include <optional>

namespace nimbrel::face {

class ClickRule {
 public:
  // A left press on `control` (nothing: off every control).
  void Press(std::optional<std::size_t> control, bool doubleClick) {
    captured_ = control;
    marked_ = control.has_value() && !doubleClick;
  }

  // The left release; `inside` says whether it lies inside the captured
  // control. Returns the control clicked, if any.
  std::optional<std::size_t> Release(bool inside) {
    const bool fire = marked_ && inside;
    const std::optional<std::size_t> control = captured_;
    Cancel();  // first: a failing click leaves nothing behind
    return fire ? control : std::nullopt;
  }

  void Cancel() {
    captured_.reset();
    marked_ = false;
  }

  std::optional<std::size_t> Captured() const { return captured_; }
  bool Marked() const { return marked_; }

 private:
  std::optional<std::size_t> captured_;
  bool marked_ = false;
};

}  // namespace nimbrel::face

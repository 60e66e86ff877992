#pragma once
// The face's controls, windowless: no child windows, only rectangles that the
// form paints (face_paint.h) and hit-tests in stored order, the topmost
// control at a point taking the mouse.
//
// TImage: a picture-less hotspot over a painted key, the figure or the Exit
// word. It needs its own click rule: the control under a left press takes the
// capture, a single press marks it, the press that completes a double click
// does not, and on release the mark is cleared before the click fires, and
// only when the release point is inside the control's own rectangle. So a
// double click on a key enters it once, and sliding off a key before letting
// go cancels it. The background picture (Image39) is a TImage too, with no
// click: a press on the bare face goes nowhere.
//
// TLabel: a caption on the face, sized to its text. It takes a left press
// and does nothing, as the hotspot under it must not fire.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "win32/face_layout.h"
#include "win32/face_paint.h"

namespace nimbrel::win32 {

// What a handler is told it was called by; the handlers ignore it.
class TObject {
 public:
  virtual ~TObject() = default;
};

class TControl : public TObject {
 public:
  explicit TControl(const StoredControl& stored);

  std::string_view Name() const { return stored_.name; }
  const StoredControl& Stored() const { return stored_; }
  const RECT& BoundsRect() const { return bounds_; }
  bool Contains(POINT p) const { return PtInRect(&bounds_, p) != FALSE; }
  bool HandCursor() const { return stored_.handCursor; }

  // The left button went down on this control: the press of a single click,
  // or the press that completes a double click.
  virtual void MouseDown(bool doubleClick) = 0;
  // The left button came up after a press on this control, at `p` in the
  // form's client coordinates. What the click runs may throw.
  virtual void MouseUp(POINT p) = 0;
  // The press ended without a release here (the mouse was taken away).
  virtual void CancelPress() {}

 protected:
  RECT bounds_;

 private:
  const StoredControl& stored_;
};

class TImage : public TControl {
 public:
  using TControl::TControl;

  // The click handler; empty for the background picture.
  std::function<void()> OnClick;

  // Does what a click does, for the mouse and the keyboard alike. An error
  // the handler throws leaves through here.
  void Click();

  bool Marked() const { return marked_; }
  void MouseDown(bool doubleClick) override;
  void MouseUp(POINT p) override;
  void CancelPress() override { marked_ = false; }

 private:
  bool marked_ = false;
};

class TLabel : public TControl {
 public:
  // `label` is the label's index among the labels (LabelIndex).
  TLabel(const StoredControl& stored, std::size_t label);

  const std::wstring& Caption() const { return caption_; }
  std::size_t Index() const { return label_; }

  // Sets the caption and sizes the label to it. Returns the area to paint
  // again, old and new bounds together (empty when nothing changed).
  RECT SetCaption(std::wstring_view caption, HDC dc, const FaceFonts& fonts, bool rightToLeft);
  // Sizes the label to its caption.
  void AdjustBounds(HDC dc, const FaceFonts& fonts, bool rightToLeft);

  void MouseDown(bool) override {}
  void MouseUp(POINT) override {}

 private:
  std::size_t label_;
  std::wstring caption_;
};

}  // namespace nimbrel::win32

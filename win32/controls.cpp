#include "win32/controls.h"

namespace nimbrel::win32 {

TControl::TControl(const StoredControl& stored)
    : bounds_{stored.bounds.x, stored.bounds.y, stored.bounds.Right(), stored.bounds.Bottom()}, stored_(stored) {}

void TImage::Click() {
  if (OnClick) OnClick();
}

// The press that completes a double click captures but does not mark.
void TImage::MouseDown(bool doubleClick) { marked_ = !doubleClick; }

void TImage::MouseUp(POINT p) {
  const bool fire = marked_ && Contains(p);
  marked_ = false;  // cleared first: a failing handler leaves no click behind
  if (fire) Click();
}

TLabel::TLabel(const StoredControl& stored, std::size_t label)
    : TControl(stored), label_(label), caption_(stored.label.caption) {}

RECT TLabel::SetCaption(std::wstring_view caption, HDC dc, const FaceFonts& fonts, bool rightToLeft) {
  if (caption == caption_) return RECT{};
  caption_ = caption;
  RECT changed = bounds_;
  AdjustBounds(dc, fonts, rightToLeft);
  UnionRect(&changed, &changed, &bounds_);
  return changed;
}

void TLabel::AdjustBounds(HDC dc, const FaceFonts& fonts, bool rightToLeft) {
  bounds_ = LabelBounds(dc, fonts, label_, caption_, rightToLeft);
}

}  // namespace nimbrel::win32

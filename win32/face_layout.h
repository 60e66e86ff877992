#pragma once
// The face's stored layout: every control of the window in its stored (z-)
// order, with the geometry, fonts and captions the Linux edition reads from
// ui/Unit1.ui. A later control lies over an earlier one, for painting and for
// the mouse. Hotspots are picture-less images over the painted keys, the
// figure and the Exit word; the face picture itself is the first image
// (Image39), under everything.
//
// Labels size themselves to their text: their stored width and height are
// only where they start from. A label that reads right to left keeps its right
// edge (x + width) and grows to the left.

#include <windows.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/keypad.h"

namespace nimbrel::win32 {

// The form: its place on the screen, its caption, and its client area, the
// size the face is painted for.
inline constexpr int kFormLeft = 256;
inline constexpr int kFormTop = 140;
inline constexpr const wchar_t* kFormCaption = L"Nimbrel 1.3";
inline constexpr int kFaceWidth = 503;
inline constexpr int kFaceHeight = 418;

// PopupMenu1's items: About, a separator, Exit.
inline constexpr const wchar_t* kAbout1Caption = L"حول";
inline constexpr const wchar_t* kClose1Caption = L"خروج";

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int Right() const { return x + width; }
  constexpr int Bottom() const { return y + height; }
};

enum class ControlKind { Image, Label };

// A colour of the label's text; kWindowTextColor takes the system's
// window-text colour, as a label without a colour of its own does.
inline constexpr COLORREF kWindowTextColor = CLR_INVALID;

struct LabelStyle {
  const wchar_t* family = nullptr;  // the face asked for
  // Used where `family` is missing or lacks a glyph of the caption: "Amiri",
  // which the program carries (a Naskh face with a bold weight, so Arabic
  // shows, and the display keeps its look). Null: the font GDI maps the
  // missing family to.
  const wchar_t* standIn = nullptr;
  int pixelHeight = 0;  // character height: the face is laid out in pixels
  bool bold = false;
  COLORREF color = kWindowTextColor;
  std::wstring_view caption = {};  // fixed; the display's is set at run time
  bool biDiRightToLeft = false;    // in force only under a right-to-left locale
};

struct StoredControl {
  std::string_view name;
  ControlKind kind;
  Box bounds;
  bool handCursor = false;  // hotspots wear the hand
  LabelStyle label = {};    // labels only
};

inline constexpr const wchar_t* kCarriedFamily = L"Amiri";

// clang-format off
inline constexpr std::array<StoredControl, 23> kStoredOrder = {{
    {"Image39", ControlKind::Image, {0, 0, kFaceWidth, kFaceHeight}},
    {"Image2", ControlKind::Image, {135, 327, 58, 36}, true},
    {"Image4", ControlKind::Image, {284, 277, 56, 36}, true},
    {"Image5", ControlKind::Image, {210, 277, 56, 36}, true},
    {"Image6", ControlKind::Image, {136, 277, 56, 36}, true},
    {"Image27", ControlKind::Image, {282, 326, 60, 38}, true},
    {"Image28", ControlKind::Image, {209, 328, 58, 36}, true},
    {"Image29", ControlKind::Image, {357, 228, 56, 36}, true},
    {"Image30", ControlKind::Image, {353, 178, 61, 36}, true},
    {"Image31", ControlKind::Image, {283, 178, 61, 36}, true},
    {"Image32", ControlKind::Image, {209, 178, 59, 36}, true},
    {"Image33", ControlKind::Image, {136, 178, 58, 34}, true},
    {"Image34", ControlKind::Image, {357, 328, 56, 36}, true},
    {"Image35", ControlKind::Image, {355, 277, 59, 36}, true},
    {"Image36", ControlKind::Image, {280, 228, 62, 37}, true},
    {"Image37", ControlKind::Image, {208, 228, 61, 37}, true},
    {"Image38", ControlKind::Image, {134, 228, 62, 37}, true},
    {"Label1", ControlKind::Label, {156, 75, 245, 73}, false,
     {.family = L"Traditional Arabic", .standIn = kCarriedFamily, .pixelHeight = 48, .bold = true,
      .biDiRightToLeft = true}},
    {"Image1", ControlKind::Image, {8, 96, 89, 313}, true},
    {"Label2", ControlKind::Label, {8, 401, 117, 16}, false,
     {.family = L"MS Sans Serif", .pixelHeight = 13, .color = RGB(0, 0, 255), .caption = L"www.nimbrel.example"}},
    {"Label3", ControlKind::Label, {412, 402, 85, 13}, false,
     {.family = L"MS Sans Serif", .standIn = kCarriedFamily, .pixelHeight = 11, .caption = L"برمجة: فريق نمبرل"}},
    {"Label4", ControlKind::Label, {392, 36, 47, 23}, false,
     {.family = L"Tahoma", .standIn = kCarriedFamily, .pixelHeight = 19, .bold = true,
      .color = RGB(190, 154, 209), .caption = L"خروج"}},
    {"Image19", ControlKind::Image, {392, 36, 45, 29}, true},
}};
// clang-format on

// The position of a control in kStoredOrder; kStoredOrder.size() when there is
// no control of this name.
constexpr std::size_t FindStored(std::string_view name) {
  for (std::size_t i = 0; i < kStoredOrder.size(); ++i) {
    if (kStoredOrder[i].name == name) return i;
  }
  return kStoredOrder.size();
}

// The same, found while compiling: a name that is not there does not build.
consteval std::size_t StoredIndex(std::string_view name) {
  if (FindStored(name) == kStoredOrder.size()) throw "no stored control has this name";
  return FindStored(name);
}

inline constexpr std::size_t kLabelCount = [] {
  std::size_t count = 0;
  for (const StoredControl& control : kStoredOrder) count += control.kind == ControlKind::Label ? 1 : 0;
  return count;
}();

// The labels are also numbered among themselves, in stored order (fonts are
// kept per label).
consteval std::size_t LabelIndex(std::string_view name) {
  std::size_t label = 0;
  for (const StoredControl& control : kStoredOrder) {
    if (control.name == name) {
      if (control.kind != ControlKind::Label) throw "this stored control is not a label";
      return label;
    }
    if (control.kind == ControlKind::Label) ++label;
  }
  throw "no stored control has this name";
}

inline constexpr std::size_t kDisplayLabel = LabelIndex("Label1");

// The keypad's hotspots lie in the table's order, each one a hand-cursor image.
static_assert(
    [] {
      std::size_t next = 0;
      for (const StoredControl& control : kStoredOrder) {
        if (next < kKeypad.size() && control.name == kKeypad[next].hotspot) {
          if (control.kind != ControlKind::Image || !control.handCursor) return false;
          ++next;
        }
      }
      return next == kKeypad.size();
    }(),
    "kStoredOrder must hold every keypad hotspot, in kKeypad's order");

// The position in kStoredOrder of each keypad row's hotspot, in kKeypad's order.
inline constexpr std::array<std::size_t, kKeypad.size()> kKeypadHotspots = [] {
  std::array<std::size_t, kKeypad.size()> at{};
  for (std::size_t i = 0; i < kKeypad.size(); ++i) at[i] = FindStored(kKeypad[i].hotspot);
  return at;
}();

}  // namespace nimbrel::win32

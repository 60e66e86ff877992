#pragma once
// The face as the keyboard's focus and a screen reader go through it.
//
// The face is one picture with invisible hotspots over it: on their own they
// are out of the keyboard's reach and mean nothing to a screen reader. Each
// front end opens them up with its platform's accessibility, from here:
//  - the reading order, which is also the order of Tab: the display, the keys
//    row by row as painted, the figure, the Exit word;
//  - what a screen reader is shown: those controls, then the other labels
//    (kScreenReaderOrder), each with its role;
//  - the focus mark that the control in focus wears;
//  - the names, in English, each in a translation context ("Keypad" for the
//    keys, "Face" for the rest): spoken_names.h gives them in the user's
//    language.

#include <array>
#include <cstddef>
#include <string_view>

#include "face/layout.h"

namespace nimbrel::face {

// The keys as painted, row by row, by their legends.
inline constexpr std::string_view kPaintedRows = "123+456-789*C0=/";

inline constexpr std::array<std::size_t, kKeypad.size() + 3> kReadingOrder = [] {
  std::array<std::size_t, kKeypad.size() + 3> order{};
  std::size_t next = 0;
  order[next++] = kDisplay;
  for (const char legend : kPaintedRows) order[next++] = kKeypadHotspots[FindKeyByLegend(legend) - kKeypad.data()];
  order[next++] = kFigure;
  order[next++] = kExitWord;
  return order;
}();

static_assert(
    [] {
      for (std::size_t a = 0; a < kReadingOrder.size(); ++a) {
        if (kReadingOrder[a] >= kStoredOrder.size()) return false;
        for (std::size_t b = a + 1; b < kReadingOrder.size(); ++b) {
          if (kReadingOrder[a] == kReadingOrder[b]) return false;
        }
      }
      return kPaintedRows.size() == kKeypad.size();
    }(),
    "the reading order names every key once");

constexpr bool InReadingOrder(std::size_t control) {
  for (const std::size_t ordered : kReadingOrder) {
    if (ordered == control) return true;
  }
  return false;
}

// What a screen reader is shown, in this order: the reading order, then the
// labels outside it, which read their caption.
inline constexpr std::array<std::size_t, kReadingOrder.size() + kLabelCount - 1> kScreenReaderOrder = [] {
  std::array<std::size_t, kReadingOrder.size() + kLabelCount - 1> order{};
  std::size_t next = 0;
  for (const std::size_t control : kReadingOrder) order[next++] = control;
  for (std::size_t i = 0; i < kStoredOrder.size(); ++i) {
    if (kStoredOrder[i].kind == ControlKind::Label && !InReadingOrder(i)) order[next++] = i;
  }
  return order;
}();

// A hotspot is a push button whose default action presses it; a label is
// static text.
enum class AccessibleRole { PushButton, StaticText };

constexpr AccessibleRole RoleOf(std::size_t control) {
  return kStoredOrder[control].kind == ControlKind::Label ? AccessibleRole::StaticText : AccessibleRole::PushButton;
}

// The control that Tab (`backwards`: Shift+Tab) takes the focus to from
// `control`: the next (previous) in reading order, round from the last to the
// first. From a control outside the reading order: the first (the last).
constexpr std::size_t NextInReadingOrder(std::size_t control, bool backwards) {
  const std::size_t count = kReadingOrder.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (kReadingOrder[i] == control) return kReadingOrder[(backwards ? i + count - 1 : i + 1) % count];
  }
  return backwards ? kReadingOrder.back() : kReadingOrder.front();
}

// The focus mark: a rounded frame just outside the stored rectangle of the
// control in focus, over the face; nothing else of the face changes. The
// display's goes round its window, which stays put while the label follows
// its text. Black stands out from the pink face, the orange ground and every
// key.
inline constexpr int kFocusMarkOutset = 4;  // a 2 px gap between the frame and the control
inline constexpr int kFocusMarkWidth = 2;
inline constexpr int kFocusMarkRadius = 6;
inline constexpr Rgb kFocusMarkColor = {0, 0, 0};

// Where the frame lies, its outer edge, in face coordinates.
//   FocusMarkBox(kDisplay)   152,71 253x81
constexpr Box FocusMarkBox(std::size_t control) {
  const Box& box = kStoredOrder[control].bounds;
  return {box.x - kFocusMarkOutset, box.y - kFocusMarkOutset, box.width + 2 * kFocusMarkOutset,
          box.height + 2 * kFocusMarkOutset};
}

// The translation contexts.
inline constexpr const char* kKeypadContext = "Keypad";
inline constexpr const char* kFaceContext = "Face";

// The display's name while it is empty, and while it shows a number ("%1"
// stands for the number).
inline constexpr const char* kDisplayName = "Display";
inline constexpr const char* kDisplayShowing = "Display, %1";

// The context menu's own name.
inline constexpr const char* kMenuName = "Menu";

struct SpokenName {
  const char* context;
  const char* text;
};

// What a screen reader calls a control of the reading order: a key by its
// keypad row's spokenName, the figure "Greeting", the Exit word "Exit", the
// display kDisplayName. Labels outside the reading order read their caption:
// no name to translate (text empty).
constexpr SpokenName NameOf(std::size_t control) {
  if (control == kDisplay) return {kFaceContext, kDisplayName};
  if (control == kFigure) return {kFaceContext, "Greeting"};
  if (control == kExitWord) return {kFaceContext, "Exit"};
  const Command command = kStoredOrder[control].command;
  if (command.kind == CommandKind::Key) return {kKeypadContext, command.Face().spokenName.data()};
  return {kFaceContext, ""};
}

}  // namespace nimbrel::face

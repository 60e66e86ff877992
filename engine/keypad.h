#pragma once
// The keypad table and the road of one key press, free of any toolkit so that
// every front end drives the calculator the same way:
//   clip step -> register change -> display step.
// A front end implements KeyFace and calls PressKey from its click handlers,
// naming the row by its hotspot at compile time (KeyAt), by its legend
// (FindKeyByLegend) or by what a keyboard typed (FindKeyByTyped).

#include <array>
#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "engine/clip_id.h"

namespace nimbrel {

enum class KeyKind { Digit, Clear, Operator, Equals };

struct KeyRow {
  std::string_view hotspot;     // objectName of the hotspot control
  char legend;                  // what the user sees or types: '7', '+', '=', 'C'
  std::string_view spokenName;  // accessible name: "seven", "plus", ...
  KeyKind kind;
  OpCode op;               // Operator: the code stored in PendingOp
  ClipId clip;             // kNoClip for the clear key
  std::string_view typed;  // every character a keyboard types for it
};

// Characters a front end passes for keyboard keys that type no character.
inline constexpr char kTypedEnter = '\r';
inline constexpr char kTypedEscape = '\x1b';
inline constexpr char kTypedDelete = '\x7f';

// The sixteen keypad hotspots in their stored (z-) order: the window creates
// them in this order, so a later one lies over an earlier one. Clips are per
// row, never derived. A digit key appends its legend. Escape and Delete clear,
// Enter is equals, and x stands for times as well as *.
inline constexpr std::array<KeyRow, 16> kKeypad = {{
    {"Image2", 'C', "clear", KeyKind::Clear, kOpNone, kNoClip, "\x1b\x7f"},
    {"Image4", '9', "nine", KeyKind::Digit, kOpNone, 9, "9"},
    {"Image5", '8', "eight", KeyKind::Digit, kOpNone, 8, "8"},
    {"Image6", '7', "seven", KeyKind::Digit, kOpNone, 7, "7"},
    {"Image27", '=', "equals", KeyKind::Equals, kOpNone, 15, "=\r"},
    {"Image28", '0', "zero", KeyKind::Digit, kOpNone, 10, "0"},
    {"Image29", '-', "minus", KeyKind::Operator, kOpSubtract, 12, "-"},
    {"Image30", '+', "plus", KeyKind::Operator, kOpAdd, 11, "+"},
    {"Image31", '3', "three", KeyKind::Digit, kOpNone, 3, "3"},
    {"Image32", '2', "two", KeyKind::Digit, kOpNone, 2, "2"},
    {"Image33", '1', "one", KeyKind::Digit, kOpNone, 1, "1"},
    {"Image34", '/', "divided by", KeyKind::Operator, kOpDivide, 14, "/"},
    {"Image35", '*', "times", KeyKind::Operator, kOpMultiply, 13, "*xX"},
    {"Image36", '6', "six", KeyKind::Digit, kOpNone, 6, "6"},
    {"Image37", '5', "five", KeyKind::Digit, kOpNone, 5, "5"},
    {"Image38", '4', "four", KeyKind::Digit, kOpNone, 4, "4"},
}};

// The row of a hotspot, found while compiling: a name that is not in the table
// does not build.
consteval const KeyRow& KeyAt(std::string_view hotspot) {
  for (const KeyRow& row : kKeypad) {
    if (row.hotspot == hotspot) return row;
  }
  throw "no keypad row has this hotspot";
}

// The row a keyboard key types: `c` is the character it types, or one of the
// kTyped constants; nullptr when no key is typed so.
constexpr const KeyRow* FindKeyByTyped(char c) {
  for (const KeyRow& row : kKeypad) {
    if (c != '\0' && row.typed.find(c) != std::string_view::npos) return &row;
  }
  return nullptr;
}

// The row whose legend is `legend`; nullptr when there is none.
constexpr const KeyRow* FindKeyByLegend(char legend) {
  for (const KeyRow& row : kKeypad) {
    if (row.legend == legend) return &row;
  }
  return nullptr;
}

// What the key road needs from a front end.
class KeyFace {
 public:
  virtual void PlayClip(ClipId clip) = 0;                 // fire and forget
  virtual void ShowDisplay(const std::string& text) = 0;  // caption of Label1

 protected:
  ~KeyFace() = default;
};

// A key's register change alone: the key operation of its row. Throws what
// the operation throws.
void OperateKey(const KeyRow& key, Calculator& calc);

// One key press: starts the row's clip (unless it has none), performs the key
// operation, then shows the display text. An exception from the operation
// propagates and the display step does not run.
void PressKey(const KeyRow& key, Calculator& calc, KeyFace& face);

}  // namespace nimbrel

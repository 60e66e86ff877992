#include "engine/keypad.h"

namespace nimbrel {

// Stored order of the hotspots; the window creates them in this order, so a
// later one lies over an earlier one. Clips are per row, never derived.
const std::array<KeyRow, 16> kKeypad = {{
    {"Image2", "clear", KeyKind::Clear, 0, kOpNone, kNoClip},
    {"Image4", "nine", KeyKind::Digit, '9', kOpNone, 9},
    {"Image5", "eight", KeyKind::Digit, '8', kOpNone, 8},
    {"Image6", "seven", KeyKind::Digit, '7', kOpNone, 7},
    {"Image27", "equals", KeyKind::Equals, 0, kOpNone, 15},
    {"Image28", "zero", KeyKind::Digit, '0', kOpNone, 10},
    {"Image29", "minus", KeyKind::Operator, 0, kOpSubtract, 12},
    {"Image30", "plus", KeyKind::Operator, 0, kOpAdd, 11},
    {"Image31", "three", KeyKind::Digit, '3', kOpNone, 3},
    {"Image32", "two", KeyKind::Digit, '2', kOpNone, 2},
    {"Image33", "one", KeyKind::Digit, '1', kOpNone, 1},
    {"Image34", "divided by", KeyKind::Operator, 0, kOpDivide, 14},
    {"Image35", "times", KeyKind::Operator, 0, kOpMultiply, 13},
    {"Image36", "six", KeyKind::Digit, '6', kOpNone, 6},
    {"Image37", "five", KeyKind::Digit, '5', kOpNone, 5},
    {"Image38", "four", KeyKind::Digit, '4', kOpNone, 4},
}};

const KeyRow* FindKey(std::string_view hotspot) {
  for (const KeyRow& row : kKeypad) {
    if (row.hotspot == hotspot) return &row;
  }
  return nullptr;
}

void PressKey(const KeyRow& key, Calculator& calc, KeyFace& face) {
  if (key.clip != kNoClip) face.PlayClip(key.clip);
  switch (key.kind) {
    case KeyKind::Digit:
      calc.DigitKey(key.digit);
      break;
    case KeyKind::Clear:
      calc.ClearKey();
      break;
    case KeyKind::Operator:
      calc.OperatorKey(key.opCode);
      break;
    case KeyKind::Equals:
      calc.EqualsKey();
      break;
  }
  face.ShowDisplay(calc.registers().DisplayText);
}

}  // namespace nimbrel

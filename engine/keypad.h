#pragma once
// The keypad as the calculator knows it: sixteen keys, each a legend, a kind
// and, for an operator, the code it stores. Everything else about a key
// (where it is, what it says, what types it) belongs to whoever presents
// it.

#include <array>

#include "engine/calculator.h"

namespace nimbrel {

// Digit to Equals are the sixteen painted keys' kinds; Decimal and
// Backspace are keys of the keyboard alone.
enum class KeyKind { Digit, Clear, Operator, Equals, Decimal, Backspace };

struct KeyRow {
  char legend;  // what the key shows: '7', '+', '=', 'C'; a digit key appends it
  KeyKind kind;
  OpCode op;  // Operator: the code stored in PendingOp
};

// The sixteen keys, in a fixed order that other tables of keys follow row
// for row.
inline constexpr std::array<KeyRow, 16> kKeypad = {{
    {'C', KeyKind::Clear, kOpNone},
    {'9', KeyKind::Digit, kOpNone},
    {'8', KeyKind::Digit, kOpNone},
    {'7', KeyKind::Digit, kOpNone},
    {'=', KeyKind::Equals, kOpNone},
    {'0', KeyKind::Digit, kOpNone},
    {'-', KeyKind::Operator, kOpSubtract},
    {'+', KeyKind::Operator, kOpAdd},
    {'3', KeyKind::Digit, kOpNone},
    {'2', KeyKind::Digit, kOpNone},
    {'1', KeyKind::Digit, kOpNone},
    {'/', KeyKind::Operator, kOpDivide},
    {'*', KeyKind::Operator, kOpMultiply},
    {'6', KeyKind::Digit, kOpNone},
    {'5', KeyKind::Digit, kOpNone},
    {'4', KeyKind::Digit, kOpNone},
}};

// The keys that only a keyboard has: the decimal separator (whichever the
// calculator writes) and Backspace.
inline constexpr std::array<KeyRow, 2> kKeyboardKeys = {{
    {'.', KeyKind::Decimal, kOpNone},
    {'B', KeyKind::Backspace, kOpNone},
}};

// The row of either table whose legend is `legend`; nullptr when there is
// none.
constexpr const KeyRow* FindKeyByLegend(char legend) {
  for (const KeyRow& row : kKeypad) {
    if (row.legend == legend) return &row;
  }
  for (const KeyRow& row : kKeyboardKeys) {
    if (row.legend == legend) return &row;
  }
  return nullptr;
}

// The same, found while compiling: a legend that is not there does not build.
consteval const KeyRow& KeyByLegend(char legend) {
  if (!FindKeyByLegend(legend)) throw "no key has this legend";
  return *FindKeyByLegend(legend);
}

// A key's operation on the registers. Throws what the operation throws.
void OperateKey(const KeyRow& key, Calculator& calc);

}  // namespace nimbrel

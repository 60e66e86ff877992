#pragma once
// The calculator's registers and its sixteen key operations.
//
// A plain two-operand machine: an operator key remembers its operator and the
// number on display; equals applies that operator to the remembered number and
// the number now on display. The display text is the entry buffer, at most
// nine characters; every operand is read back from it with TextToNumber and
// every result is shown as the first nine characters of NumberToText.
//
// The Calculator methods change registers only. PressKey (keypad.h) runs a
// key's whole road: clip, register change, display.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nimbrel {

// Operator codes held in PendingOp. Subtract is 4, not 2.
enum OpCode : std::int32_t { kOpNone = 0, kOpAdd = 1, kOpMultiply = 2, kOpDivide = 3, kOpSubtract = 4 };

inline constexpr std::size_t kDisplayLimit = 9;

struct Registers {
  std::int32_t PendingOp = kOpNone;
  double FirstOperand = 0;
  double SecondOperand = 0;
  double ResultValue = 0;
  std::string DisplayText;  // 0 to 9 single-byte characters; empty at start
};

class Calculator {
 public:
  // Digit key: a display of exactly "0" is replaced; a full display drops d.
  void DigitKey(char d);
  // Clear key: the display becomes "0"; the other registers stay.
  void ClearKey();
  // Operator key: PendingOp := code, then FirstOperand := the display, then
  // the display becomes "0". Throws EConvertError or EOverflow; PendingOp is
  // already set when it does.
  void OperatorKey(OpCode code);
  // Equals key: SecondOperand := the display, then ResultValue := FirstOperand
  // op SecondOperand in extended precision (divide only when both are above
  // zero; no operator computes nothing), then the display shows the first
  // nine characters of ResultValue's text. Throws EConvertError (nothing
  // changed) or EOverflow (reading the display: nothing changed; storing the
  // result: SecondOperand already set).
  void EqualsKey();

  const Registers& registers() const noexcept { return r_; }

 private:
  Registers r_;
};

}  // namespace nimbrel

#pragma once
// The calculator's registers and its sixteen key operations.
//
// A plain two-operand machine: an operator key remembers its operator and the
// number on display; equals applies that operator to the remembered number and
// the number now on display. The display text is the entry buffer, at most
// nine characters; every operand is read back from it with TextToNumber and
// every result is shown as NumberToText fitted to nine characters
// (FitToDisplay), so a long result keeps its magnitude.
//
// The Calculator methods change registers only; what a key also sounds and
// shows is the window's (face/face.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// The equals key's arithmetic: `first` op `second` with a 64-bit significand,
// rounded to the nearest double when stored; `previous` (the last result) for
// no operator. Throws EOverflow when the result does not fit a double,
// EZeroDivide for x / 0 and EInvalidOp for 0 / 0.
//   ApplyOperator(kOpDivide, -2, 2, 7)      -1
//   ApplyOperator(kOpSubtract, 10, -15, 7)  25
//   ApplyOperator(kOpNone, 1, 2, 7)         7
//   ApplyOperator(kOpDivide, 9, 0, 7)       throws EZeroDivide
double ApplyOperator(std::int32_t op, double first, double second, double previous);

// What the display shows of a result's text `text` (NumberToText's, written
// with `separator`), in at most nine characters and never another magnitude:
//  - a text of nine characters or fewer is shown as it is;
//  - a plain text whose sign and integer digits fit in nine characters loses
//    fraction digits only (cut after the ninth character);
//  - any other text takes the exponent form with as many significant digits
//    as fit, rounded by the next digit alone (5 or more up), trailing zeros
//    and a bare separator gone; a carry into a new first digit raises the
//    exponent.
//   FitToDisplay("15241556.77489", '.')           "15241556."
//   FitToDisplay("1000000000", '.')               "1E9"
//   FitToDisplay("-999999999", '.')               "-1E9"   (9.9999|9 carries)
//   FitToDisplay("123456789000000", ',')          "1,2346E14"
//   FitToDisplay("1.23456E-50", '.')              "1.235E-50"
//   FitToDisplay("-4.94065645841247E-324", '.')   "-4.9E-324"
std::string FitToDisplay(std::string_view text, char separator);

// FitToDisplay of NumberToText(result, separator): the equals key's display.
std::string ResultDisplayText(double result, char separator);

class Calculator {
 public:
  // Digit key: a display of exactly "0" is replaced; a full display drops d.
  void DigitKey(char d);
  // Clear key: the display becomes "0"; the other registers stay.
  void ClearKey();
  // Decimal key (the keyboard's; the keypad has none): appends the
  // separator to a display that holds none, no E and fewer than nine
  // characters; an empty display becomes "0" and the separator, and a lone
  // "0" keeps its zero. Otherwise nothing changes.
  //   ""  "0."    "0"  "0."    "12"  "12."    "1.5", "1E9", "123456789"  unchanged
  void DecimalKey();
  // Backspace: removes the display's last character; a display left with
  // no digit (empty, "-") becomes "0".
  //   "12"  "1"    "1"  "0"    "0."  "0"    "1E9"  "1E"    ""  "0"
  void BackspaceKey();
  // Operator key: PendingOp := code, then FirstOperand := the display, then
  // the display becomes "0". Throws EConvertError or EOverflow; PendingOp is
  // already set when it does.
  void OperatorKey(OpCode code);
  // Equals key: SecondOperand := the display, then ResultValue := FirstOperand
  // op SecondOperand in extended precision (no operator computes nothing),
  // then the display shows ResultDisplayText(ResultValue).
  // Throws EConvertError (nothing changed), EOverflow (reading the display:
  // nothing changed; storing the result: SecondOperand already set), or, for a
  // zero divisor, EZeroDivide (EInvalidOp for 0 / 0) with SecondOperand set.
  void EqualsKey();

  const Registers& registers() const noexcept { return r_; }

  // The decimal separator both conversions use, the user's locale's: "."
  // until told. It must be one that IsUsableSeparator accepts; a text
  // already on the display keeps the separator it was written with.
  char DecimalSeparator() const noexcept { return separator_; }
  void SetDecimalSeparator(char separator) noexcept { separator_ = separator; }

 private:
  Registers r_;
  char separator_ = '.';
};

}  // namespace nimbrel

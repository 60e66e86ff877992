#include "engine/calculator.h"

#include "engine/errors.h"
#include "engine/float_store.h"
#include "engine/number_text.h"

namespace nimbrel {

void Calculator::DigitKey(char d) {
  if (r_.DisplayText == "0") r_.DisplayText.clear();
  if (r_.DisplayText.size() < kDisplayLimit) r_.DisplayText += d;
}

void Calculator::ClearKey() { r_.DisplayText = "0"; }

void Calculator::DecimalKey() {
  std::string& shown = r_.DisplayText;
  if (shown.find(separator_) != std::string::npos || shown.find('E') != std::string::npos) return;
  if (shown.size() >= kDisplayLimit) return;
  if (shown.empty()) shown = "0";
  shown += separator_;
}

void Calculator::BackspaceKey() {
  std::string& shown = r_.DisplayText;
  if (!shown.empty()) shown.pop_back();
  if (shown.find_first_of("0123456789") == std::string::npos) shown = "0";
}

void Calculator::OperatorKey(OpCode code) {
  r_.PendingOp = code;  // set even when reading the display fails
  r_.FirstOperand = StoreDouble(TextToNumber(r_.DisplayText, separator_));
  r_.DisplayText = "0";
}

double ApplyOperator(std::int32_t op, double first, double second, double previous) {
  // Extended precision, so only the store below can overflow.
  const long double a = first;
  const long double b = second;
  switch (op) {
    case kOpAdd:
      return StoreDouble(a + b);
    case kOpSubtract:
      return StoreDouble(a - b);
    case kOpMultiply:
      return StoreDouble(a * b);
    case kOpDivide:
      // The FPU's own verdicts, raised in software since its traps are
      // masked: x / 0 is a division by zero, 0 / 0 an invalid operation.
      // Either sign of zero counts; the operands are always finite.
      if (b == 0) {
        if (a == 0) throw EInvalidOp();
        throw EZeroDivide();
      }
      return StoreDouble(a / b);
    default:  // no operator yet: the last result is shown again
      return previous;
  }
}

void Calculator::EqualsKey() {
  r_.SecondOperand = StoreDouble(TextToNumber(r_.DisplayText, separator_));
  r_.ResultValue = ApplyOperator(r_.PendingOp, r_.FirstOperand, r_.SecondOperand, r_.ResultValue);
  r_.DisplayText = ResultDisplayText(r_.ResultValue, separator_);
}

}  // namespace nimbrel

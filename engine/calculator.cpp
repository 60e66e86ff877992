#include "engine/calculator.h"

#include "engine/float_store.h"
#include "engine/number_text.h"

namespace nimbrel {

void Calculator::DigitKey(char d) {
  if (r_.DisplayText == "0") r_.DisplayText.clear();
  if (r_.DisplayText.size() < kDisplayLimit) r_.DisplayText += d;
}

void Calculator::ClearKey() { r_.DisplayText = "0"; }

void Calculator::OperatorKey(OpCode code) {
  r_.PendingOp = code;  // set even when reading the display fails
  r_.FirstOperand = StoreDouble(TextToNumber(r_.DisplayText));
  r_.DisplayText = "0";
}

void Calculator::EqualsKey() {
  r_.SecondOperand = StoreDouble(TextToNumber(r_.DisplayText));
  // Extended precision, so only the store below can overflow.
  const long double a = r_.FirstOperand;
  const long double b = r_.SecondOperand;
  switch (r_.PendingOp) {
    case kOpAdd:
      r_.ResultValue = StoreDouble(a + b);
      break;
    case kOpSubtract:
      r_.ResultValue = StoreDouble(a - b);
      break;
    case kOpMultiply:
      r_.ResultValue = StoreDouble(a * b);
      break;
    case kOpDivide:
      // Refuses a zero divisor, and as silently any negative operand.
      if (a > 0 && b > 0) r_.ResultValue = StoreDouble(a / b);
      break;
    default:  // no operator yet: the last result is shown again
      break;
  }
  r_.DisplayText = NumberToText(r_.ResultValue).substr(0, kDisplayLimit);
}

}  // namespace nimbrel

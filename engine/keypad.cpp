/*
 * Routes a key from either key table to the Calculator method for its kind; only digits pass their
 * legend and only operators their code. An unlisted kind does nothing.
 */
#include "engine/keypad.h"

namespace nimbrel {

void OperateKey(const KeyRow& key, Calculator& calc) {
  switch (key.kind) {
    case KeyKind::Digit:
      calc.DigitKey(key.legend);
      break;
    case KeyKind::Clear:
      calc.ClearKey();
      break;
    case KeyKind::Operator:
      calc.OperatorKey(key.op);
      break;
    case KeyKind::Equals:
      calc.EqualsKey();
      break;
    case KeyKind::Decimal:
      calc.DecimalKey();
      break;
    case KeyKind::Backspace:
      calc.BackspaceKey();
      break;
  }
}

}  // namespace nimbrel

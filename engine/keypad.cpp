#include "engine/keypad.h"

namespace nimbrel {

void PressKey(const KeyRow& key, Calculator& calc, KeyFace& face) {
  if (key.clip != kNoClip) face.PlayClip(key.clip);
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
  }
  face.ShowDisplay(calc.registers().DisplayText);
}

}  // namespace nimbrel

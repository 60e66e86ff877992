/*
 * Maps a row's kind to one Calculator method and wraps that call between the clip and the caption.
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
  }
}

void PressKey(const KeyRow& key, Calculator& calc, KeyFace& face) {
  if (key.clip != kNoClip) face.PlayClip(key.clip);
  // If this throws, the clip has already started and PendingOp or SecondOperand may have changed.
  OperateKey(key, calc);
  face.ShowDisplay(calc.registers().DisplayText);
}

}  // namespace nimbrel

// The floating-point environment of the calculator.
//
// The engine never touches the process's FP environment: it runs in round to
// nearest, ties to even, every trap masked, the x87 at its full 64-bit
// precision, which is the calculator's own arithmetic. That is the default on
// Linux; the Windows front end sets the x87 control word to it at start-up
// and after each error (win32/float_control.h). The conditions that must
// become errors are detected in software where they can arise: an
// overflowing store here, an overflowing text in TextToNumber, a zero
// divisor at the equals key (EZeroDivide, or EInvalidOp for 0 / 0; the
// operands are always finite, so nothing else is invalid).
// The sticky status flags are left as the arithmetic sets them, as every
// other computation in the process leaves them; nothing reads them.

#include "engine/float_store.h"

#include <cmath>

#include "engine/errors.h"

namespace nimbrel {

double StoreDouble(long double v) {
  const double d = static_cast<double>(v);  // rounds to nearest
  if (std::isinf(d) && !std::isinf(v)) throw EOverflow();
  return d;
}

}  // namespace nimbrel

#pragma once
// Storing an extended-precision result into one of the calculator's double
// registers: the one place where arithmetic can overflow.
//
//   StoreDouble(0.1L)        0.1 (rounded to the nearest double)
//   StoreDouble(1E400L)      throws EOverflow
//   StoreDouble(1E-400L)     0 (underflow is not an error)

namespace nimbrel {

// Rounds to nearest; throws EOverflow when the rounded magnitude exceeds the
// largest finite double.
double StoreDouble(long double v);

}  // namespace nimbrel

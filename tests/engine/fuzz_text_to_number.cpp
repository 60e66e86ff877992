// libFuzzer target for TextToNumber. The first byte picks the separator
// ("." or ","), the rest is the text. Checks: no crash; a rejected text is
// named whole in its message; an accepted one is finite, carries the sign it
// was written with, and survives a store and a display round trip.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/float_store.h"
#include "engine/number_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel;
  if (size == 0) return 0;
  DecimalPointChar = (data[0] & 1U) != 0 ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  long double value = 0;
  try {
    value = TextToNumber(text);
  } catch (const EConvertError& e) {
    Check(e.Message() == "'" + std::string(text) + "' is not a valid floating point value");
    return 0;
  }
  Check(std::isfinite(value));
  const std::size_t first = text.find_first_not_of(' ');
  Check(std::signbit(value) == (first != std::string_view::npos && text[first] == '-'));

  double stored = 0;
  try {
    stored = StoreDouble(value);
  } catch (const EOverflow&) {
    Check(std::fabs(value) > DBL_MAX);
    return 0;
  }
  const std::string shown = NumberToText(stored);
  Check(!shown.empty() && shown.size() <= 22);
  const long double back = TextToNumber(shown);
  Check(std::fabs(back - stored) <= 5.01e-15L * std::fabs(static_cast<long double>(stored)));
  return 0;
}

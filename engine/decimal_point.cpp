#include "engine/number_text.h"

namespace nimbrel {

char DecimalPointChar = '.';

}  // namespace nimbrel

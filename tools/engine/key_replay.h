#pragma once
// Replays typed key sequences on a calculator, for calc-keys and the key
// tests. Keys are one-character ASCII names separated by single spaces:
// 0-9, + - * / =, C for the clear key, and the keyboard's keys: . for the
// decimal separator, B for Backspace.

#include <optional>
#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "engine/keypad.h"

namespace nimbrel::tools {

// Presses the keys of `line` on `calc` through OperateKey, as the window
// does, and returns for each key the display after it, or "!" and the
// error-box text when it failed, joined by " | ". A malformed line presses
// nothing: it returns nothing and says why in `reason`.
std::optional<std::string> ReplayKeys(std::string_view line, Calculator& calc, std::string& reason);

}  // namespace nimbrel::tools

#pragma once
// The keypad table and the road of one key press, free of any toolkit so that
// every front end drives the calculator the same way:
//   clip step -> register change -> display step.
// A front end implements KeyFace and calls PressKey from its click handlers.

#include <array>
#include <string>
#include <string_view>

#include "engine/calculator.h"

namespace nimbrel {

using ClipId = int;  // 1 to 16
inline constexpr ClipId kNoClip = 0;
inline constexpr ClipId kGreetingClip = 16;  // the figure and the About item

enum class KeyKind { Digit, Clear, Operator, Equals };

struct KeyRow {
  std::string_view hotspot;         // objectName of the hotspot control
  std::string_view spokenName;      // accessible name: "seven", "plus", ...
  KeyKind kind;
  char digit;                       // Digit: the character appended
  std::int32_t opCode;              // Operator: the code stored in PendingOp
  ClipId clip;                      // kNoClip for the clear key
};

// What the key road needs from a front end.
class KeyFace {
 public:
  virtual void PlayClip(ClipId clip) = 0;                // fire and forget
  virtual void ShowDisplay(const std::string& text) = 0;  // caption of Label1

 protected:
  ~KeyFace() = default;
};

// The sixteen keypad hotspots in their stored (z-) order.
extern const std::array<KeyRow, 16> kKeypad;

// Looks a row up by hotspot name; nullptr when there is none.
const KeyRow* FindKey(std::string_view hotspot);

// One key press: starts the row's clip (unless it has none), performs the key
// operation, then shows the display text. An exception from the operation
// propagates and the display step does not run.
void PressKey(const KeyRow& key, Calculator& calc, KeyFace& face);

}  // namespace nimbrel

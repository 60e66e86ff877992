#pragma once
// The face as stored: the window's place and size, and every control of it in
// its stored (z-) order, with what each one does. Both front ends build their
// window from this one table; a later control lies over an earlier one, for
// painting and for the mouse. The face picture itself is the first image
// (Image39), under everything; hotspots are picture-less images over the
// painted keys, the figure and the Exit word; labels are captions drawn on the
// face.
//
// Labels size themselves to their text (rules.h, LabelBounds): their stored
// width and height are only where they start from.
//
// Names are looked up while compiling (StoredIndex, CommandAt): a misspelt one
// does not build, in either edition.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/keypad.h"
#include "sound/clip_id.h"
#include "speech/vocabulary.h"

namespace nimbrel::face {

// The form: its place on the screen, and its client area, the size the face is
// painted for.
inline constexpr int kFormLeft = 256;
inline constexpr int kFormTop = 140;
inline constexpr int kFaceWidth = 503;
inline constexpr int kFaceHeight = 418;

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The window's own grey, behind the picture (which is one column wider than
// the window, so it shows only while the picture is missing).
inline constexpr Rgb kFormColor{128, 128, 128};
// The form's font, which a label without a family of its own takes.
inline constexpr std::string_view kFormFamily = "MS Sans Serif";

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int Right() const { return x + width; }
  constexpr int Bottom() const { return y + height; }
  constexpr bool Contains(Point p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
  friend constexpr bool operator==(const Box&, const Box&) = default;
};

// What the window adds to each key of the keypad, in kKeypad's order: the
// hotspot over its painted legend, the name a screen reader calls it (in
// English, translated as the other names are, accessible.h), the clip it
// plays (kNoClip: none) and every character a keyboard types for it. Clips
// are per key, never derived from a legend or an operator code.
struct FaceKey {
  char legend;  // kKeypad's, to tie the rows together
  std::string_view hotspot;
  std::string_view spokenName;
  ClipId clip;
  std::string_view typed;
};

// Characters a front end passes for keyboard keys that type no character.
inline constexpr char kTypedEnter = '\r';
inline constexpr char kTypedEscape = '\x1b';
inline constexpr char kTypedDelete = '\x7f';

// Escape and Delete clear, Enter is equals, and x stands for times as well
// as *.
inline constexpr std::array<FaceKey, kKeypad.size()> kFaceKeys = {{
    {'C', "Image2", "clear", kNoClip, "\x1b\x7f"},
    {'9', "Image4", "nine", 9, "9"},
    {'8', "Image5", "eight", 8, "8"},
    {'7', "Image6", "seven", 7, "7"},
    {'=', "Image27", "equals", 15, "=\r"},
    {'0', "Image28", "zero", 10, "0"},
    {'-', "Image29", "minus", 12, "-"},
    {'+', "Image30", "plus", 11, "+"},
    {'3', "Image31", "three", 3, "3"},
    {'2', "Image32", "two", 2, "2"},
    {'1', "Image33", "one", 1, "1"},
    {'/', "Image34", "divided by", 14, "/"},
    {'*', "Image35", "times", 13, "*xX"},
    {'6', "Image36", "six", 6, "6"},
    {'5', "Image37", "five", 5, "5"},
    {'4', "Image38", "four", 4, "4"},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kKeypad.size(); ++i) {
        if (kFaceKeys[i].legend != kKeypad[i].legend) return false;
      }
      return true;
    }(),
    "kFaceKeys must follow kKeypad row for row");

// The row of kFaceKeys (and kKeypad) a keyboard key types: `c` is the
// character it types, or one of the kTyped constants; nothing when no key is
// typed so.
constexpr std::optional<std::size_t> FindKeyByTyped(char c) {
  for (std::size_t i = 0; i < kFaceKeys.size(); ++i) {
    if (c != '\0' && kFaceKeys[i].typed.find(c) != std::string_view::npos) return i;
  }
  return std::nullopt;
}

// The row of kFaceKeys (and kKeypad) of the operator key that stores `op` in
// PendingOp; nothing for kOpNone.
//   FindOperatorKey(kOpAdd)   the row of "+"
constexpr std::optional<std::size_t> FindOperatorKey(std::int32_t op) {
  for (std::size_t i = 0; i < kKeypad.size(); ++i) {
    if (op != kOpNone && kKeypad[i].kind == KeyKind::Operator && kKeypad[i].op == op) return i;
  }
  return std::nullopt;
}

// What the user can ask of the face: a key of the keypad (by its row in
// kKeypad and kFaceKeys), the greeting (the figure and the menu's About),
// the end (the Exit word and the menu's Exit), hearing the display read
// out, hearing what the calculator holds (the pending operand and operator,
// then the display), turning the reading of results on or off and choosing
// its pace, how it reads numbers and its voice, and copying the display to
// the clipboard or typing the clipboard's keys.
enum class CommandKind : std::uint8_t {
  None,
  Key,
  KeyboardKey,  // a key that only the keyboard has (kKeyboardKeys)
  Greeting,
  Exit,
  ReadDisplay,
  ReviewPending,
  ToggleReading,
  ChoosePace,
  ChooseNumbers,
  ChooseVoice,
  Copy,
  Paste
};

struct Command {
  CommandKind kind = CommandKind::None;
  std::uint8_t key = 0;                              // the row in kKeypad, for Key; in kKeyboardKeys, for KeyboardKey
  Pace pace = Pace::Normal;                          // for ChoosePace
  speech::Numbers numbers = speech::Numbers::Words;  // for ChooseNumbers
  speech::Voice voice = speech::Voice::Arabic;       // for ChooseVoice

  constexpr const KeyRow& Key() const { return kind == CommandKind::KeyboardKey ? kKeyboardKeys[key] : kKeypad[key]; }
  constexpr const FaceKey& Face() const { return kFaceKeys[key]; }  // a painted key's, for Key
  friend constexpr bool operator==(const Command&, const Command&) = default;
};

inline constexpr Command kGreeting{CommandKind::Greeting};
inline constexpr Command kExit{CommandKind::Exit};
inline constexpr Command kReadDisplay{CommandKind::ReadDisplay};
inline constexpr Command kReviewPending{CommandKind::ReviewPending};
inline constexpr Command kToggleReading{CommandKind::ToggleReading};
inline constexpr Command kReadNormally{CommandKind::ChoosePace, 0, Pace::Normal};
inline constexpr Command kReadFast{CommandKind::ChoosePace, 0, Pace::Fast};
inline constexpr Command kReadFastest{CommandKind::ChoosePace, 0, Pace::Fastest};
inline constexpr Command kReadAsNumbers{CommandKind::ChooseNumbers, 0, Pace::Normal, speech::Numbers::Words};
inline constexpr Command kReadDigits{CommandKind::ChooseNumbers, 0, Pace::Normal, speech::Numbers::Digits};
inline constexpr Command kArabicVoice{CommandKind::ChooseVoice, 0, Pace::Normal, {}, speech::Voice::Arabic};
inline constexpr Command kEnglishVoice{CommandKind::ChooseVoice, 0, Pace::Normal, {}, speech::Voice::English};
inline constexpr Command kDecimalKey{CommandKind::KeyboardKey, 0};
inline constexpr Command kBackspaceKey{CommandKind::KeyboardKey, 1};
static_assert(kDecimalKey.Key().kind == KeyKind::Decimal && kBackspaceKey.Key().kind == KeyKind::Backspace);
inline constexpr Command kCopy{CommandKind::Copy};
inline constexpr Command kPaste{CommandKind::Paste};

// The command of a row of kKeypad.
constexpr Command KeyCommandOf(std::size_t row) { return {CommandKind::Key, static_cast<std::uint8_t>(row)}; }

// The command of the key whose hotspot is `hotspot`, found while compiling.
consteval Command KeyCommand(std::string_view hotspot) {
  for (std::size_t i = 0; i < kFaceKeys.size(); ++i) {
    if (kFaceKeys[i].hotspot == hotspot) return KeyCommandOf(i);
  }
  throw "no key has this hotspot";
}

enum class ControlKind { Image, Label };

struct LabelStyle {
  std::string_view family = kFormFamily;  // the face asked for
  // Where `family` is missing or lacks a glyph of the caption: "Amiri", which
  // the Windows edition carries (a Naskh face with a bold weight, so Arabic
  // shows, and the display keeps its look). Empty: the platform's own
  // substitute for the family.
  std::string_view standIn = {};
  int pixelHeight = 0;  // character height: the face is laid out in pixels
  bool bold = false;
  bool hasColor = false;  // otherwise the platform's window-text colour
  Rgb color = {};
  std::string_view caption = {};  // UTF-8, fixed; the display's is set at run time
  bool biDiRightToLeft = false;   // in force only under a right-to-left locale
};

struct StoredControl {
  std::string_view name;
  ControlKind kind;
  Box bounds;
  Command command = {};     // hotspots: what a click does
  bool handCursor = false;  // hotspots wear the hand
  bool picture = false;     // the face picture (Image39)
  LabelStyle label = {};    // labels only
};

inline constexpr std::string_view kCarriedFamily = "Amiri";

// Where the desktop lacks a family that the face asks for, the one drawn in
// its place: the carried Amiri for the Arabic caption's face, DejaVu Sans for
// the Windows sans-serifs (both are Debian's, fonts-hosny-amiri and
// fonts-dejavu-core, which the package depends on).
struct FamilySubstitute {
  std::string_view family;
  std::string_view substitute;
};
inline constexpr FamilySubstitute kFamilySubstitutes[] = {
    {"Traditional Arabic", kCarriedFamily},
    {"Tahoma", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},
};

// clang-format off
inline constexpr std::array<StoredControl, 23> kStoredOrder = {{
    {"Image39", ControlKind::Image, {0, 0, kFaceWidth, kFaceHeight}, {}, false, true},
    {"Image2", ControlKind::Image, {135, 327, 58, 36}, KeyCommand("Image2"), true},
    {"Image4", ControlKind::Image, {284, 277, 56, 36}, KeyCommand("Image4"), true},
    {"Image5", ControlKind::Image, {210, 277, 56, 36}, KeyCommand("Image5"), true},
    {"Image6", ControlKind::Image, {136, 277, 56, 36}, KeyCommand("Image6"), true},
    {"Image27", ControlKind::Image, {282, 326, 60, 38}, KeyCommand("Image27"), true},
    {"Image28", ControlKind::Image, {209, 328, 58, 36}, KeyCommand("Image28"), true},
    {"Image29", ControlKind::Image, {357, 228, 56, 36}, KeyCommand("Image29"), true},
    {"Image30", ControlKind::Image, {353, 178, 61, 36}, KeyCommand("Image30"), true},
    {"Image31", ControlKind::Image, {283, 178, 61, 36}, KeyCommand("Image31"), true},
    {"Image32", ControlKind::Image, {209, 178, 59, 36}, KeyCommand("Image32"), true},
    {"Image33", ControlKind::Image, {136, 178, 58, 34}, KeyCommand("Image33"), true},
    {"Image34", ControlKind::Image, {357, 328, 56, 36}, KeyCommand("Image34"), true},
    {"Image35", ControlKind::Image, {355, 277, 59, 36}, KeyCommand("Image35"), true},
    {"Image36", ControlKind::Image, {280, 228, 62, 37}, KeyCommand("Image36"), true},
    {"Image37", ControlKind::Image, {208, 228, 61, 37}, KeyCommand("Image37"), true},
    {"Image38", ControlKind::Image, {134, 228, 62, 37}, KeyCommand("Image38"), true},
    {"Label1", ControlKind::Label, {156, 75, 245, 73}, {}, false, false,
     {.family = "Traditional Arabic", .standIn = kCarriedFamily, .pixelHeight = 48, .bold = true,
      .biDiRightToLeft = true}},
    {"Image1", ControlKind::Image, {8, 96, 89, 313}, kGreeting, true},
    {"Label2", ControlKind::Label, {8, 401, 117, 16}, {}, false, false,
     {.pixelHeight = 13, .hasColor = true, .color = {0, 0, 255}, .caption = "www.nimbrel.example"}},
    {"Label3", ControlKind::Label, {412, 402, 85, 13}, {}, false, false,
     {.standIn = kCarriedFamily, .pixelHeight = 11, .caption = "برمجة: فريق نمبرل"}},
    {"Label4", ControlKind::Label, {392, 36, 47, 23}, {}, false, false,
     {.family = "Tahoma", .standIn = kCarriedFamily, .pixelHeight = 19, .bold = true, .hasColor = true,
      .color = {190, 154, 209}, .caption = "خروج"}},
    {"Image19", ControlKind::Image, {392, 36, 45, 29}, kExit, true},
}};
// clang-format on

// The position of a control in kStoredOrder; kStoredOrder.size() when there is
// no control of this name.
constexpr std::size_t FindStored(std::string_view name) {
  for (std::size_t i = 0; i < kStoredOrder.size(); ++i) {
    if (kStoredOrder[i].name == name) return i;
  }
  return kStoredOrder.size();
}

// The same, found while compiling: a name that is not there does not build.
consteval std::size_t StoredIndex(std::string_view name) {
  if (FindStored(name) == kStoredOrder.size()) throw "no stored control has this name";
  return FindStored(name);
}

// The command of a stored hotspot, found while compiling.
consteval Command CommandAt(std::string_view name) {
  const Command command = kStoredOrder[StoredIndex(name)].command;
  if (command.kind == CommandKind::None) throw "this stored control does nothing";
  return command;
}

inline constexpr std::size_t kDisplay = StoredIndex("Label1");
inline constexpr std::size_t kFigure = StoredIndex("Image1");
inline constexpr std::size_t kExitWord = StoredIndex("Image19");

inline constexpr std::size_t kLabelCount = [] {
  std::size_t count = 0;
  for (const StoredControl& control : kStoredOrder) count += control.kind == ControlKind::Label ? 1 : 0;
  return count;
}();

// The labels are also numbered among themselves, in stored order (fonts are
// kept per label).
constexpr std::size_t LabelNumber(std::size_t control) {
  std::size_t label = 0;
  for (std::size_t i = 0; i < control; ++i) label += kStoredOrder[i].kind == ControlKind::Label ? 1 : 0;
  return label;
}

// The stored position of the `label`th label.
constexpr std::size_t LabelControl(std::size_t label) {
  for (std::size_t i = 0; i < kStoredOrder.size(); ++i) {
    if (kStoredOrder[i].kind != ControlKind::Label) continue;
    if (label == 0) return i;
    --label;
  }
  return kStoredOrder.size();
}

// Every keypad row has exactly one hotspot, in kKeypad's order, with the hand;
// only hotspots do something.
static_assert(
    [] {
      std::size_t next = 0;
      for (const StoredControl& control : kStoredOrder) {
        if (control.command.kind == CommandKind::None) continue;
        if (control.kind != ControlKind::Image || !control.handCursor || control.picture) return false;
        if (control.command.kind != CommandKind::Key) continue;
        if (next >= kKeypad.size() || control.command.key != next || control.name != kFaceKeys[next].hotspot) {
          return false;
        }
        ++next;
      }
      return next == kKeypad.size();
    }(),
    "kStoredOrder must hold every keypad hotspot, in kKeypad's order");

// The position in kStoredOrder of each keypad row's hotspot, in kKeypad's order.
inline constexpr std::array<std::size_t, kKeypad.size()> kKeypadHotspots = [] {
  std::array<std::size_t, kKeypad.size()> at{};
  for (std::size_t i = 0; i < kKeypad.size(); ++i) at[i] = FindStored(kFaceKeys[i].hotspot);
  return at;
}();

// PopupMenu1: About, a separator, Exit; then the reading settings, each
// group after a separator: the checkable item that turns the reading of
// results on and off with the three paces of reading; how numbers are read;
// the voice. The items of a group after its first are radio items, one of
// them checked. The captions are the face's own Arabic words; `spokenName`
// is what a screen reader calls the item, in English, translated like the
// controls' names (accessible.h).
enum class MenuCheck : std::uint8_t { None, Check, Radio };

struct MenuItem {
  std::string_view name;  // About1, N1, Close1, N2, ReadResults1, ReadNormal1, ...
  std::string_view caption;
  std::string_view spokenName;
  Command command;  // None for a separator
  MenuCheck check = MenuCheck::None;

  constexpr bool Checkable() const { return check != MenuCheck::None; }
};

inline constexpr std::array<MenuItem, 14> kMenu = {{
    {"About1", "حول", "About", kGreeting},
    {"N1", "", "", {}},
    {"Close1", "خروج", "Exit", kExit},
    {"N2", "", "", {}},
    {"ReadResults1", "قراءة النتائج", "Read results aloud", kToggleReading, MenuCheck::Check},
    {"ReadNormal1", "سرعة عادية", "Normal speed", kReadNormally, MenuCheck::Radio},
    {"ReadFast1", "سريعة", "Fast", kReadFast, MenuCheck::Radio},
    {"ReadFastest1", "الأسرع", "Fastest", kReadFastest, MenuCheck::Radio},
    {"N3", "", "", {}},
    {"ReadNumbers1", "كعدد", "As a number", kReadAsNumbers, MenuCheck::Radio},
    {"ReadDigits1", "رقمًا رقمًا", "Digit by digit", kReadDigits, MenuCheck::Radio},
    {"N4", "", "", {}},
    {"VoiceArabic1", "صوت عربي", "Arabic voice", kArabicVoice, MenuCheck::Radio},
    {"VoiceEnglish1", "صوت إنجليزي", "English voice", kEnglishVoice, MenuCheck::Radio},
}};

// Which items of kMenu wear a check mark now.
using MenuChecks = std::array<bool, kMenu.size()>;

// The position of a menu item in kMenu; kMenu.size() when there is none.
constexpr std::size_t FindMenuItem(std::string_view name) {
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    if (kMenu[i].name == name) return i;
  }
  return kMenu.size();
}

// The same, found while compiling: a misspelt name fails the build.
consteval std::size_t MenuIndex(std::string_view name) {
  const std::size_t i = FindMenuItem(name);
  if (i == kMenu.size()) throw "no menu item has this name";
  return i;
}

}  // namespace nimbrel::face

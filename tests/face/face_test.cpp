// The face driven as a window drives it, through a recording view: gestures,
// typed and named keys, pastes, menu choices and errors in, what the view was
// asked to do out. Built for Linux and for Windows (run under Wine), so both
// editions are held to the same rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "face/accessible.h"
#include "face/face.h"
#include "face/rules.h"
#include "face/spoken_names.h"
#include "face/version.h"
#include "speech/readout.h"

namespace nimbrel::face {
namespace {

// What a window was asked to do, one line each: "clip 7", "clips 15 1 5",
// "show 15", "focus Image33", "box <text>", "menu at 10,20" / "menu at
// focus" (the keyboard's), "move window from 480,200", "close", "copy <text>".
class RecordingView final : public FaceView {
 public:
  // Placement is recorded for whichever control is shown, but the log takes the display alone, so
  // the expected logs stay free of the fixed labels. FaceLabels reads the boxes kept here.
  void ShowLabel(std::size_t control, std::string_view caption, const Box& bounds) override {
    if (control == kDisplay) log.push_back("show " + std::string(caption));
    placed[control] = bounds;
  }
  // Ten pixels a character, twenty high.
  Size MeasureText(std::size_t, std::string_view text) override { return {static_cast<int>(text.size()) * 10, 20}; }
  // The line is logged before the throw, so a row can see that the clip was asked for even when
  // playing it fails: "clip 5 | box Out of memory."
  void PlayClip(ClipId clip) override {
    log.push_back("clip " + std::to_string(clip));
    if (failingClips) throw std::runtime_error("Out of memory");
  }
  // The gap is written only when it differs from the normal pace's, so normal rows read "clips 15
  // 1 5" while a fast one reads "clips 15 21 35 25 (gap 40)".
  void PlayClips(const std::vector<ClipId>& clips, int gapMs) override {
    std::string line = "clips";
    for (const ClipId clip : clips) line += " " + std::to_string(clip);
    if (gapMs != speech::WordGapMs(Pace::Normal)) line += " (gap " + std::to_string(gapMs) + ")";
    log.push_back(line);
  }
  void Announce(std::string_view text) override { log.push_back("tell " + std::string(text)); }
  void ShowFocus(std::size_t control) override { log.push_back("focus " + std::string(kStoredOrder[control].name)); }
  void ShowErrorBox(const std::string& text) override { log.push_back("box " + text); }
  // No menu is shown: the call records where it would open and what is checked, then returns the
  // choice the test set beforehand. The marks therefore describe the state before that choice
  // takes effect.
  std::optional<std::size_t> OpenMenu(std::optional<Point> screen, const Box& focused,
                                      const MenuChecks& checks) override {
    log.push_back(screen ? "menu at " + std::to_string(screen->x) + "," + std::to_string(screen->y) : "menu at focus");
    menuFocused = focused;
    if (checks[MenuIndex("ReadResults1")]) log.back() += " (reading checked)";
    // The radio items checked, told when other than the start's.
    std::string radios;
    // Names are joined in menu order, so the comparison below depends on that order as well as on
    // which items are checked.
    for (std::size_t i = 0; i < kMenu.size(); ++i) {
      if (kMenu[i].check == MenuCheck::Radio && checks[i]) {
        radios += (radios.empty() ? "" : ", ") + std::string(kMenu[i].spokenName);
      }
    }
    if (radios != "Normal speed, As a number, Arabic voice") log.back() += " (" + radios + ")";
    return menuChoice;
  }
  void BeginWindowMove(Point pressedAt) override {
    log.push_back("move window from " + std::to_string(pressedAt.x) + "," + std::to_string(pressedAt.y));
  }
  void Close() override { log.push_back("close"); }
  // The text is kept as well as logged, so a paste after a copy reads back what was copied, as
  // with a real clipboard.
  void SetClipboardText(const std::string& text) override {
    clipboard = text;
    log.push_back("copy " + text);
  }
  std::string ClipboardText() override { return clipboard; }

  // An empty log gives an empty string, which is how the rows write that the face asked nothing of
  // the window.
  std::string Log() const {
    std::string joined;
    for (const std::string& line : log) joined += (joined.empty() ? "" : " | ") + line;
    return joined;
  }

  std::vector<std::string> log;
  std::array<Box, kStoredOrder.size()> placed{};
  // This stays set until a test changes it, so opening the menu twice picks the same item twice;
  // nullopt stands for a menu dismissed without a choice.
  std::optional<std::size_t> menuChoice;
  Box menuFocused{};
  std::string clipboard;
  bool failingClips = false;
};

// The view is declared before the face because the face draws on it while being constructed. The
// constructor's body runs after both members exist, so it can drop that first entry and let the
// logs begin with the test's own actions.
struct FaceFixture : ::testing::Test {
  FaceFixture() { view.log.clear(); }  // the empty display shown at the start
  RecordingView view;
  Face face{view, false};
};

// The centre comes from the stored box, not from the box a label gets once it is sized to its
// text, so a gesture aimed at a label depends on the stored layout.
Point Centre(std::string_view name) {
  const Box& box = kStoredOrder[FindStored(name)].bounds;
  return {box.x + box.width / 2, box.y + box.height / 2};
}

// Gestures, by the control they happen over: "down Image6", "dbl Image6"
// (the press that completes a double click), "up Image6", "up 0,0" (a point),
// "cancel" (the mouse taken away), "right 10,20" (a right release, on the
// screen).
void Play(Face& face, const std::string& gestures) {
  // Words are read one verb and one place at a time. "cancel" has no place, so it continues before
  // the second read; otherwise it would swallow the next verb.
  std::istringstream in(gestures);
  std::string verb, where;
  while (in >> verb) {
    if (verb == "cancel") {
      face.PointerCancel();
      continue;
    }
    in >> where;
    Point p;
    // A comma marks a bare point, so "192,295" becomes x 192 and y 295; anything else is looked up
    // as a control's name.
    if (const auto comma = where.find(','); comma != std::string::npos) {
      p = {std::stoi(where.substr(0, comma)), std::stoi(where.substr(comma + 1))};
    } else {
      p = Centre(where);
    }
    // A double click is written "down, up, dbl, up", since a window reports the second press as a
    // double one. The flag lets the face tell that press from a fresh click.
    if (verb == "down") face.PointerDown(p, false);
    if (verb == "dbl") face.PointerDown(p, true);
    if (verb == "up") face.PointerUp(p);
    if (verb == "right") face.OpenMenu(p);
  }
}

// The log must match in full, so an empty one asserts that the gestures had no effect at all.
struct GestureRow {
  const char* name;
  const char* gestures;
  const char* log;
};

class Gestures : public FaceFixture, public ::testing::WithParamInterface<GestureRow> {};

// The rows end with a release, so a press still remembered afterwards would be one that could turn
// a later release into a click; the last check rules that out.
TEST_P(Gestures, ClickRule) {
  Play(face, GetParam().gestures);
  EXPECT_EQ(view.Log(), GetParam().log);
  EXPECT_FALSE(face.Pressed().has_value());
}

// A click needs press and release on the same hotspot: 136,277 still counts for Image6, 192,295
// does not. The window move is logged at the press, so dragging on to 490,210 still says "from
// 480,200". In the last row the menu drops the held press, because the release over Image6 that
// follows enters no digit.
const GestureRow kGestureRows[] = {
    {"click_on_seven", "down Image6 up Image6", "clip 7 | show 7"},
    {"released_on_another_key", "down Image6 up Image5", ""},
    {"released_just_outside", "down Image6 up 192,295", ""},
    {"released_on_its_corner", "down Image6 up 136,277", "clip 7 | show 7"},
    {"double_click_enters_once", "down Image6 up Image6 dbl Image6 up Image6", "clip 7 | show 7"},
    {"two_clicks", "down Image6 up Image6 down Image6 up Image6", "clip 7 | show 7 | clip 7 | show 77"},
    {"taken_away", "down Image6 cancel up Image6", ""},
    {"on_the_display_label", "down 160,85 up 160,85", ""},
    {"on_the_bare_face", "down 480,200 up 480,200", "move window from 480,200"},
    {"off_the_face", "down 600,600 up 600,600", ""},
    {"figure_greets", "down Image1 up Image1", "clip 16"},
    {"exit_word_closes", "down Image19 up Image19", "close"},
    // The face's picture alone drags the window; nothing else does.
    {"press_on_the_bare_face_drags", "down 480,200 up 490,210", "move window from 480,200"},
    {"a_double_press_there_too", "down 480,200 up 480,200 dbl 480,200 up 480,200",
     "move window from 480,200 | move window from 480,200"},
    {"a_key_does_not", "down Image6 up 480,200", ""},
    {"a_label_does_not", "down Label2 up Label2", ""},
    {"a_drag_then_a_click", "down 480,200 up 470,190 down Image6 up Image6",
     "move window from 480,200 | clip 7 | show 7"},
    {"exit_label_beside_the_hotspot", "down 438,40 up 438,40", ""},
    {"right_release_opens_the_menu", "down Image6 right 300,400 up Image6", "menu at 300,400"},
};

INSTANTIATE_TEST_SUITE_P(Rows, Gestures, ::testing::ValuesIn(kGestureRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys by what a keyboard reports: "t:12+3" types characters, "Enter",
// "Escape", "Delete", "Backspace", "Tab", "Shift+Tab", "Space", "Menu", "Shift+F10",
// "Ctrl+C", "Ctrl+V", "Ctrl+Insert", "Shift+Insert", "Ctrl+t:7" (a character
// with Ctrl held).
void Press(Face& face, const std::string& keys) {
  // Keys are split at white space, so a space cannot be typed through "t:" and has its own name,
  // "Space".
  std::istringstream in(keys);
  std::string key;
  while (in >> key) {
    Modifiers held;
    // Prefixes are stripped until none is left, so they can be combined in either order.
    // "Ctrl+t:7" loses its five-character prefix, sets control and goes on as "t:7".
    for (;;) {
      if (key.starts_with("Ctrl+")) {
        held.control = true;
        key.erase(0, 5);
      } else if (key.starts_with("Shift+")) {
        held.shift = true;
        key.erase(0, 6);
      } else {
        break;
      }
    }
    if (key.starts_with("t:")) {
      // The cast keeps a byte above 0x7F from turning negative where char is signed. One byte
      // makes one character, so this way of typing suits ASCII.
      for (const char c : key.substr(2)) face.CharacterTyped(static_cast<unsigned char>(c), held);
      continue;
    }
    static const std::pair<const char*, NamedKey> kNames[] = {
        {"Enter", NamedKey::Enter},
        {"Escape", NamedKey::Escape},
        {"Delete", NamedKey::Delete},
        {"Menu", NamedKey::Menu},
        {"F10", NamedKey::F10},
        {"C", NamedKey::C},
        {"V", NamedKey::V},
        {"Insert", NamedKey::Insert},
        {"Tab", NamedKey::Tab},
        {"Space", NamedKey::Space},
        {"Backspace", NamedKey::Backspace},
    };
    // A name that is not in the table presses nothing and raises no error, so a misspelt key in a
    // row shows up only as entries absent from the log.
    for (const auto& [name, named] : kNames) {
      if (key == name) face.KeyNamed(named, held);
    }
  }
}

// The keys are played on a new face with an empty display, and the log is compared as a whole.
struct KeyRow_ {
  const char* name;
  const char* keys;
  const char* log;
};

class Keys : public FaceFixture, public ::testing::WithParamInterface<KeyRow_> {};

// The clipboard is filled before the keys run, so a paste enters a 9; the copy row overwrites it
// with the 4 on the display.
TEST_P(Keys, TypeAndNameKeys) {
  view.clipboard = "9";
  Press(face, GetParam().keys);
  EXPECT_EQ(view.Log(), GetParam().log);
}

// An operator key moves the number away and shows 0, so 12+3 logs "clip 11 | show 0" before the 3.
// Enter on a lone 2 shows 0, as no operator is pending. A second separator leaves 0.5 as it is,
// and Backspace stops at 0: 12, 1, 0, 0.
const KeyRow_ kKeyRows[] = {
    {"typed_sum_and_enter", "t:12+3 Enter",
     "clip 1 | show 1 | clip 2 | show 12 | clip 11 | show 0 | clip 3 | show 3 | clip 15 | show 15 | tell 15"},
    {"x_and_star_are_times", "t:2x3= t:*",
     "clip 2 | show 2 | clip 13 | show 0 | clip 3 | show 3 | clip 15 | show 6"
     " | tell 6 | clip 13 | show 0"},
    {"escape_and_delete_clear", "t:5 Escape t:6 Delete", "clip 5 | show 5 | show 0 | clip 6 | show 6 | show 0"},
    {"letters_spaces_and_c_type_nothing", "t:abcC t:\x7f", ""},
    {"with_ctrl_a_character_is_a_shortcut", "Ctrl+t:7", ""},
    {"menu_key_and_shift_f10", "Menu Shift+F10 F10", "menu at focus | menu at focus"},
    {"copy", "t:4 Ctrl+C Ctrl+Insert C", "clip 4 | show 4 | copy 4 | copy 4"},
    {"paste", "Ctrl+V Shift+Insert V", "clip 9 | show 9 | clip 9 | show 99"},
    {"space_on_the_display_presses_nothing", "Space", ""},
    {"tab_then_space_presses_the_key_in_focus", "Tab Space Tab Tab Space",
     "focus Image33 | clip 1 | show 1 | focus Image32 | focus Image31 | clip 3 | show 13"},
    {"shift_tab_goes_back_round", "Shift+Tab Space Shift+Tab Space", "focus Image19 | close | focus Image1 | clip 16"},
    {"space_with_a_modifier_is_no_press", "Tab Shift+Space Ctrl+Space", "focus Image33"},
    {"ctrl_tab_is_the_window_s", "Ctrl+Tab", ""},
    {"enter_is_equals_wherever_the_focus_is", "t:2 Tab Enter",
     "clip 2 | show 2 | focus Image33 | clip 15 | show 0 | tell 0"},
    // The keyboard's decimal key (either mark, no clip of its own) and Backspace.
    {"typed_decimal", "t:12.5", "clip 1 | show 1 | clip 2 | show 12 | show 12. | clip 5 | show 12.5"},
    {"comma_is_the_decimal_key_too", "t:,5,", "show 0. | clip 5 | show 0.5 | show 0.5"},
    {"backspace", "t:12 Backspace Backspace Backspace",
     "clip 1 | show 1 | clip 2 | show 12 | show 1 | show 0 | show 0"},
    {"backspace_with_a_modifier_is_the_window_s", "t:4 Ctrl+Backspace", "clip 4 | show 4"},
};

INSTANTIATE_TEST_SUITE_P(Rows, Keys, ::testing::ValuesIn(kKeyRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct PasteRow {
  const char* name;
  std::string clipboard;
  const char* log;
};

class Pastes : public FaceFixture, public ::testing::WithParamInterface<PasteRow> {};

// The command is run directly rather than by Ctrl+V, so these rows test how the clipboard's text
// is taken in and not the shortcut.
TEST_P(Pastes, OneActionThroughTheKeys) {
  view.clipboard = GetParam().clipboard;
  face.Execute(kPaste);
  EXPECT_EQ(view.Log(), GetParam().log);
}

// A whole paste gives one sound, that of the last key run, then one display. "9/0=12" stops at the
// equals sign, so the 12 is not entered. The written signs run left to right: 3 times 4 is 12,
// divided by 2 is 6, less 1 is 5. In "1,234.5" the comma is dropped and the point kept, so adding
// 0.5 gives 1235.
const PasteRow kPasteRows[] = {
    {"empty", "", ""},
    {"garbage", "apples, pears\n\t\x01\x7f", ""},
    {"clear_keys_are_not_text", "\x1b\x7f", ""},
    {"a_sum_sounds_once", "12+3=", "clip 15 | show 15 | tell 15"},
    {"mixed", "1 2\n+\t3 = apples", "clip 15 | show 15 | tell 15"},
    {"arabic_digits_are_not_keys", "\u0661\u0662 7", "clip 7 | show 7"},
    {"a_failing_key_ends_it", "+5", "clip 11 | box '' is not a valid floating point value."},
    {"a_failure_after_keys", "9/0=12", "clip 15 | show 0 | box Floating point division by zero."},
    // Numbers keep their separator; the other mark and spaces group digits.
    {"decimal", "1.5*2=", "clip 15 | show 3 | tell 3"},
    {"decimals", "12.50+3.75=", "clip 15 | show 16.25 | tell 16.25"},
    {"grouped", "1,234.5+0.5=", "clip 15 | show 1235 | tell 1235"},
    {"spaced_groups", "1 000 000*3=", "clip 15 | show 3000000 | tell 3000000"},
    {"written_operators", "3\u00D74=\u00F72=\u22121=", "clip 15 | show 5 | tell 5"},
    {"a_separator_alone_is_the_decimal_key", ".", "show 0."},
    {"arabic_and_emoji_are_skipped", "\u0663\U0001F600 7", "clip 7 | show 7"},
};

INSTANTIATE_TEST_SUITE_P(Rows, Pastes, ::testing::ValuesIn(kPasteRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A megabyte of digits, operators or garbage is one action too, quickly.
TEST_F(FaceFixture, HugePasteSoundsOnceAndShowsOnce) {
  // The display takes nine digits, so the other sevens of the megabyte change nothing.
  view.clipboard = std::string(1 << 20, '7');
  face.Execute(kPaste);
  EXPECT_EQ(view.Log(), "clip 7 | show 777777777");
  view.log.clear();
  // Clearing the log does not clear the face, so the sums start from the 777777777 left by the
  // first paste. 262144 additions of 2 add 524288, which makes 778302065.
  view.clipboard.clear();  // 777777777 + 2, 2^18 times
  for (int i = 0; i < (1 << 18); ++i) view.clipboard += "+2=";
  face.Execute(kPaste);
  EXPECT_EQ(view.Log(), "clip 15 | show 778302065 | tell 778302065");
  view.log.clear();
  view.clipboard = std::string(1 << 20, 'z');
  face.Execute(kPaste);
  EXPECT_EQ(view.Log(), "");
}

// A paste leaves the display that typing its characters one by one leaves.
TEST(FacePaste, SameDisplayAsTypedOneByOne) {
  // A fixed seed makes the same 300 texts on each run with this generator, so a failure can be
  // repeated.
  std::mt19937 rng(17);
  // The letter a, the space and the line break are there as characters that press no key; x is a
  // second way to write times.
  const std::string alphabet = "0123456789+-*/=x. a\n";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    // The length is drawn once, from 0 to 39, so an empty paste can occur too.
    for (int i = 0, n = static_cast<int>(rng() % 40); i < n; ++i) text += alphabet[rng() % alphabet.size()];
    RecordingView pastedView, typedView;
    Face pasted(pastedView, false), typed(typedView, false);
    pastedView.clipboard = text;
    pasted.Execute(kPaste);
    for (const char c : text) {
      if (c == '\n' || c == ' ') continue;
      // Typed keys run one by one, and a failing one logs its box last. Going on after it would
      // enter keys that the paste does not reach, and the displays would differ for that reason
      // alone.
      typed.CharacterTyped(static_cast<unsigned char>(c), {});
      // A paste ends at its first failing key.
      if (!typedView.log.empty() && typedView.log.back().starts_with("box ")) break;
    }
    // The logs are not compared, because typing sounds and shows key by key where the paste does
    // so once; the display's text is what both must agree on.
    EXPECT_EQ(pasted.registers().DisplayText, typed.registers().DisplayText) << text;
  }
}

struct MenuRow {
  const char* name;
  std::optional<std::size_t> choice;
  const char* log;
};

class Menu : public FaceFixture, public ::testing::WithParamInterface<MenuRow> {};

// The view hands back its choice when the menu call returns, so the item's own entry must come
// after "menu at focus". Passing no point means the menu was opened from the keyboard.
TEST_P(Menu, ItemRunsAfterTheMenuCloses) {
  view.menuChoice = GetParam().choice;
  face.OpenMenu(std::nullopt);
  EXPECT_EQ(view.Log(), GetParam().log);
}

// Separators have indexes like other menu items, so a view that returned one would name a line
// with nothing to run; the face has to take that quietly.
const MenuRow kMenuRows[] = {
    {"about_greets", MenuIndex("About1"), "menu at focus | clip 16"},
    {"exit_closes", MenuIndex("Close1"), "menu at focus | close"},
    {"separator_does_nothing", MenuIndex("N1"), "menu at focus"},
    {"second_separator_does_nothing", MenuIndex("N2"), "menu at focus"},
    {"dismissed", std::nullopt, "menu at focus"},
};

INSTANTIATE_TEST_SUITE_P(Rows, Menu, ::testing::ValuesIn(kMenuRows),
                         [](const auto& info) { return std::string(info.param.name); });

// One face goes through three failures in turn, which shows that a box does not end the session.
// The failing clip stops the 5 before it is entered: the 8 that follows shows 8 and not 58.
TEST_F(FaceFixture, ErrorBoundaryShowsTheBoxAndGoesOn) {
  Press(face, "t:+");
  Press(face, "t:9/0=");
  view.failingClips = true;
  Press(face, "t:5");
  view.failingClips = false;
  Press(face, "t:8");
  EXPECT_EQ(view.Log(),
            "clip 11 | box '' is not a valid floating point value."
            " | clip 9 | show 9 | clip 14 | show 0 | clip 10 | show 0 | clip 15 | box Floating point division by zero."
            " | clip 5 | box Out of memory. | clip 8 | show 8");
  // An int is not a std::exception and carries no message, so the box falls back to a fixed text.
  EXPECT_EQ(ErrorBoxTextOf(std::make_exception_ptr(42)), "Unknown error.");
}

// The display label follows its text: from its stored left edge, or keeping
// its right edge under a right-to-left locale; the other labels never do.
TEST(FaceLabels, SizedToTheirText) {
  RecordingView ltrView, rtlView;
  Face ltr(ltrView, false), rtl(rtlView, true);
  const Box stored = kStoredOrder[kDisplay].bounds;
  // At ten pixels a character, the width of 10 shows that an empty text is measured as one space,
  // so the label does not shrink to nothing.
  EXPECT_EQ(ltrView.placed[kDisplay], (Box{stored.x, stored.y, 10, 20}));  // empty: one space
  // The comma makes both key presses the loop's single statement. Two characters are 20 pixels
  // wide, so the right-to-left face puts the left edge 20 before the stored right edge, and the
  // other keeps it where it was.
  for (Face* face : {&ltr, &rtl}) face->CharacterTyped(U'1', {}), face->CharacterTyped(U'5', {});
  EXPECT_EQ(ltr.Bounds(kDisplay), (Box{stored.x, stored.y, 20, 20}));
  EXPECT_EQ(rtl.Bounds(kDisplay), (Box{stored.Right() - 20, stored.y, 20, 20}));
  const std::size_t exitLabel = FindStored("Label4");
  EXPECT_EQ(rtl.Bounds(exitLabel).x, kStoredOrder[exitLabel].bounds.x);  // not right to left of its own
  // The view measures bytes, not letters, and the caption's size counts bytes too, so the two
  // sides agree even for a caption outside ASCII.
  EXPECT_EQ(rtlView.placed[exitLabel].width, 10 * static_cast<int>(kStoredOrder[exitLabel].label.caption.size()));
  // Hit testing follows the labels as sized: the Exit word's label reaches
  // past its hotspot.
  EXPECT_EQ(ltr.ControlAt({400, 40}), FindStored("Image19"));
  EXPECT_EQ(ltr.ControlAt({160, 80}), kDisplay);
  // The face is 503 pixels wide, as the placement rows work out, so 500 is still on it and 503 is
  // the first column outside.
  EXPECT_EQ(ltr.ControlAt({500, 10}), FindStored("Image39"));
  EXPECT_EQ(ltr.ControlAt({503, 10}), std::nullopt);
}

// The available box may start away from 0,0, as it does beside a panel or on a second screen.
struct PlaceRow {
  const char* name;
  Box available;
  Point placed;
};

class Placement : public ::testing::TestWithParam<PlaceRow> {};

// The wanted place and the window's size stay fixed, so a row varies nothing but the work area.
TEST_P(Placement, WhollyOnTheWorkArea) {
  EXPECT_EQ(PlaceOnScreen({kFormLeft, kFormTop}, {kFaceWidth, kFaceHeight}, GetParam().available), GetParam().placed);
}

// Wanted at 256,140 with a size of 503 by 418, the window ends at 759,558. One column less moves
// it to 758 - 503 = 255, and 640 by 480 gives 137,62. When the area is smaller than the window,
// its top left corner wins: 400 - 503 is negative, so x is 0. The same rule gives 300 beside the
// left panel.
const PlaceRow kPlaceRows[] = {
    {"roomy", {0, 0, 1024, 768}, {256, 140}},
    {"just_fits", {0, 0, 759, 558}, {256, 140}},
    {"one_pixel_too_narrow", {0, 0, 758, 558}, {255, 140}},
    {"one_pixel_too_short", {0, 0, 759, 557}, {256, 139}},
    {"vga", {0, 0, 640, 480}, {137, 62}},
    {"large_scale_factor", {0, 0, 640, 512}, {137, 94}},
    {"smaller_than_the_window", {0, 0, 400, 300}, {0, 0}},
    {"panel_on_the_left", {300, 0, 724, 768}, {300, 140}},
    {"panel_at_the_top", {0, 200, 1024, 568}, {256, 200}},
    {"screen_to_the_right", {1280, 0, 1024, 768}, {1280, 140}},
};

INSTANTIATE_TEST_SUITE_P(Rows, Placement, ::testing::ValuesIn(kPlaceRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The two platforms differ in the separators that end a folder name and in whether the first
// letter is raised.
struct TitleRow {
  const char* name;
  std::string path;
  const char* separators;
  bool capitalFirst;
  std::string title;
};

class Title : public ::testing::TestWithParam<TitleRow> {};

TEST_P(Title, FromTheProgramFile) {
  const TitleRow& row = GetParam();
  EXPECT_EQ(ApplicationTitle(row.path, row.separators, row.capitalFirst), row.title);
}

// The title is what lies between the last separator and the first dot after it, so "calc.v2.bin"
// gives Calc and ".hidden" gives nothing. Letters after the first are lowered; the first keeps its
// case unless capitalFirst raises it. In the last row 254 letters and a two-byte character make
// 256 bytes: a cut at 255 would split the character, so it goes as a whole.
const TitleRow kTitleRows[] = {
    {"linux_build_tree", "build/bin/nimbrel", "/", true, "Nimbrel"},
    {"linux_upper_case", "/opt/NIMBREL.EXE", "/", true, "Nimbrel"},
    {"linux_first_dot", "calc.v2.bin", "/", true, "Calc"},
    {"linux_dot_file", "/usr/bin/.hidden", "/", true, ""},
    {"linux_backslash_is_a_letter", "a\\b", "/", true, "A\\b"},
    {"windows_upper_case", "C:\\Games\\NIMBREL.EXE", "\\/:", false, "Nimbrel"},
    {"windows_keeps_lower_first", "nimbrel.exe", "\\/:", false, "nimbrel"},
    {"windows_drive_only", "D:nimbrel.exe", "\\/:", false, "nimbrel"},
    {"non_ascii_keeps_its_case", "/x/\xC3\x89TOILE", "/", true, "\xC3\x89toile"},
    {"cut_at_255_bytes", std::string(300, 'a'), "/", true, "A" + std::string(254, 'a')},
    {"cut_before_a_split_character", std::string(254, 'a') + "\xC3\xA9", "/", false, std::string(254, 'a')},
};

INSTANTIATE_TEST_SUITE_P(Rows, Title, ::testing::ValuesIn(kTitleRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The locale's text is a std::string so that a row can hold a single NUL, which a C string would
// turn into an empty text.
struct SeparatorRow {
  const char* name;
  std::string locale;
  char separator;
};

class Separator : public ::testing::TestWithParam<SeparatorRow> {};

TEST_P(Separator, TakenOnlyWhenItReadsBack) { EXPECT_EQ(DecimalSeparatorFor(GetParam().locale), GetParam().separator); }

// A separator has to be one byte that cannot be taken for another part of a number. Digits, signs
// and E would be ambiguous, blanks and control characters are refused, and Arabic's own mark takes
// two bytes; those fall back to the point.
const SeparatorRow kSeparatorRows[] = {
    {"point", ".", '.'},
    {"comma", ",", ','},
    {"apostrophe", "'", '\''},
    {"empty", "", '.'},
    {"arabic_u066b", "\xD9\xAB", '.'},
    {"two_bytes", ",,", '.'},
    {"digit", "5", '.'},
    {"minus", "-", '.'},
    {"plus", "+", '.'},
    {"capital_e", "E", '.'},
    {"small_e", "e", '.'},
    {"space", " ", '.'},
    {"no_break_space", "\xC2\xA0", '.'},
    {"tab", "\t", '.'},
    {"nul", std::string(1, '\0'), '.'},
};

INSTANTIATE_TEST_SUITE_P(Rows, Separator, ::testing::ValuesIn(kSeparatorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The words of the Arabic voice that these rows hear, at the normal pace.
const ClipId kEmptyWord = speech::WordOf(speech::Voice::Arabic, speech::Meaning::Empty).clips[0];

// Rows that name a word by its meaning stay right when clips are renumbered. With joined set, the
// word is the Arabic form that carries the "and" before it.
std::string WordClip(speech::Meaning meaning, Pace pace = Pace::Normal, bool joined = false,
                     speech::Voice voice = speech::Voice::Arabic) {
  return std::to_string(speech::ClipAt(speech::WordOf(voice, meaning, joined), pace));
}

struct ReadoutRow {
  const char* name;
  const char* display;
  std::vector<ClipId> clips;
};

class Readout : public ::testing::TestWithParam<ReadoutRow> {};

// Digit by digit, in the Arabic voice: the clips the readout has always had.
TEST_P(Readout, CharacterByCharacter) {
  // Words are chosen first and turned into clips for a pace afterwards, so the same words can be
  // spoken at another pace.
  const auto words = speech::ReadoutWords(GetParam().display, speech::Voice::Arabic, speech::Numbers::Digits);
  EXPECT_EQ(speech::ClipsOf(words, Pace::Normal), GetParam().clips);
}

// Digits 1 to 9 have clips of the same number and zero has 10. The sign is clip 18 before the
// number and in the exponent alike, not the minus key's clip 12, and both separators share clip
// 17.
const ReadoutRow kReadoutRows[] = {
    {"fifteen", "15", {1, 5}},
    {"negative", "-15", {18, 1, 5}},
    {"point", "0.25", {10, 17, 2, 5}},
    {"comma", "0,25", {10, 17, 2, 5}},
    {"exponent", "2E2423", {2, 19, 2, 4, 2, 3}},
    {"negative_exponent", "-1.2E-308", {18, 1, 17, 2, 19, 18, 3, 10, 8}},
    {"nine_digits", "123456789", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"cut_after_the_separator", "15241556.", {1, 5, 2, 4, 1, 5, 5, 6, 17}},
    {"empty", "", {kEmptyWord}},
};

INSTANTIATE_TEST_SUITE_P(Rows, Readout, ::testing::ValuesIn(kReadoutRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The last three fields have defaults, so a row names them only to depart from normal pace, single
// digits and the Arabic voice.
struct ReadingRow {
  const char* name;
  bool reading;
  const char* keys;
  std::string log;  // what the own voice says, and what the screen reader is told ("tell")
  Pace pace = Pace::Normal;
  speech::Numbers numbers = speech::Numbers::Digits;
  speech::Voice voice = speech::Voice::Arabic;
};

class Reading : public FaceFixture, public ::testing::WithParamInterface<ReadingRow> {};

// With reading on, a key's operation runs first, then one sound: its clip
// and what follows it, each clip started once, at the pace chosen. Results,
// R and P go to the screen reader too, whether reading is on or off.
TEST_P(Reading, ResultsAreReadAfterTheEqualsClip) {
  // The four settings are made explicitly because a new face reads results as whole numbers, while
  // the rows' default is digit by digit.
  face.SetReadingResults(GetParam().reading);
  face.SetReadingPace(GetParam().pace);
  face.SetReadingNumbers(GetParam().numbers);
  face.SetOwnVoice(GetParam().voice);
  Press(face, GetParam().keys);
  const std::string& log = GetParam().log;
  // A log that begins with dots is compared from its end only, for rows whose typing would fill it
  // with entries of no interest. The marker is six characters long, hence substr(6).
  if (log.starts_with("... | ")) {
    EXPECT_TRUE(view.Log().ends_with(log.substr(6))) << view.Log();
  } else {
    EXPECT_EQ(view.Log(), log);
  }
}

// With reading on, the result joins the equals clip in one call, as in "clips 15 1 5"; off, clip
// 15 goes alone and the result is told only. At Fast 1.5 becomes 21 35 25, while clip 15 stays.
// 246 is spoken in Arabic order: two hundred, six, forty. The key clips in the English rows lie 56
// above the Arabic ones: 1 is 57 and equals is 71.
const ReadingRow kReadingRows[] = {
    {"off_by_default_equals_only", false, "t:12+3=",
     "clip 1 | show 1 | clip 2 | show 12 | clip 11 | show 0 | clip 3 | show 3 | clip 15 | show 15 | tell 15"},
    {"on_reads_the_result", true, "t:12+3=",
     "clip 1 | show 1 | clip 2 | show 12 | clip 11 | show 0 | clip 3 | show 3 | clips 15 1 5 | show 15 | tell 15"},
    {"on_enter_too", true, "t:7/4 Enter",
     "clip 7 | show 7 | clip 14 | show 0 | clip 4 | show 4 | clips 15 1 17 7 5 | show 1.75 | tell 1.75"},
    {"on_other_keys_are_not_read", true, "t:5-", "clip 5 | show 5 | clip 12 | show 0"},
    {"on_clear_is_silent", true, "t:5 Escape", "clip 5 | show 5 | show 0"},
    {"on_a_failure_says_error", true, "t:+", "clips 11 20 | box '' is not a valid floating point value."},
    {"on_zero_divisor", true, "t:9/0=",
     "clip 9 | show 9 | clip 14 | show 0 | clip 10 | show 0 | clips 15 20 | box Floating point division by zero."},
    {"off_a_failure_is_silent_after_its_clip", false, "t:+", "clip 11 | box '' is not a valid floating point value."},
    {"r_reads_the_display_off", false, "t:15r", "clip 1 | show 1 | clip 5 | show 15 | clips 1 5 | tell 15"},
    {"r_reads_the_display_on", true, "t:2-7=R",
     "clip 2 | show 2 | clip 12 | show 0 | clip 7 | show 7 | clips 15 18 5 | show -5 | tell -5 | clips 18 5 | tell -5"},
    {"r_on_the_empty_display_says_it_is_empty", true, "t:R",
     "clip " + WordClip(speech::Meaning::Empty) + " | tell Empty"},
    {"r_with_ctrl_is_no_key", false, "t:4 Ctrl+t:r", "clip 4 | show 4"},
    // Off, whatever the pace, a result is the screen reader's alone.
    {"off_the_result_goes_to_the_screen_reader", false,
     "t:9*9=", "clip 9 | show 9 | clip 13 | show 0 | clip 9 | show 9 | clip 15 | show 81 | tell 81", Pace::Fastest},
    {"the_same_result_twice_is_told_twice", false, "t:0= Enter",
     "clip 10 | show 0 | clip 15 | show 0 | tell 0 | clip 15 | show 0 | tell 0"},
    // The equals key's own clip keeps its pace; the words after it do not.
    {"fast_result", true, "t:3/2=",
     "clip 3 | show 3 | clip 14 | show 0 | clip 2 | show 2 | clips 15 21 35 25 (gap 40) | show 1.5 | tell 1.5",
     Pace::Fast},
    {"fast_negative_result", true, "t:2-7=",
     "clip 2 | show 2 | clip 12 | show 0 | clip 7 | show 7 | clips 15 36 25 (gap 40) | show -5 | tell -5", Pace::Fast},
    {"fastest_result", true, "t:6/3=",
     "clip 6 | show 6 | clip 14 | show 0 | clip 3 | show 3 | clips 15 40 (gap 20) | show 2 | tell 2", Pace::Fastest},
    {"fastest_error", true, "t:+", "clips 11 56 (gap 20) | box '' is not a valid floating point value.", Pace::Fastest},
    {"a_failing_equals_tells_nothing", false, "t:1/0=",
     "clip 1 | show 1 | clip 14 | show 0 | clip 10 | show 0 | clip 15 | box Floating point division by zero."},
    {"r_fast_whether_reading_or_not", false, "t:42R",
     "clip 4 | show 4 | clip 2 | show 42 | clips 24 22 (gap 40) | tell 42", Pace::Fast},
    // P: the pending operand and operator, then the display.
    {"p_pending_sum", false, "t:12+3p",
     "clip 1 | show 1 | clip 2 | show 12 | clip 11 | show 0 | clip 3 | show 3 | clips 1 2 11 3 | tell 12 plus 3"},
    {"p_right_after_the_operator", false, "t:7/P",
     "clip 7 | show 7 | clip 14 | show 0 | clips 7 14 10 | tell 7 divided by 0"},
    {"p_nothing_pending_is_the_display", false, "t:5p", "clip 5 | show 5 | clip 5 | tell 5"},
    {"p_at_the_start", false, "t:p", "clip " + WordClip(speech::Meaning::Empty) + " | tell Empty"},
    // Equals keeps the operator, which a second equals repeats.
    {"p_after_equals_holds_what_equals_repeats", false, "t:2*3=p",
     "clip 2 | show 2 | clip 13 | show 0 | clip 3 | show 3 | clip 15 | show 6 | tell 6"
     " | clips 2 13 6 | tell 2 times 6"},
    {"p_fastest_negative", true, "t:1-5=-P",
     "clip 1 | show 1 | clip 12 | show 0 | clip 5 | show 5 | clips 15 54 42 (gap 20) | show -4 | tell -4 | clip 12 |"
     " show 0 | clips 54 42 50 48 (gap 20) | tell -4 minus 0",
     Pace::Fastest},
    {"decimal_says_the_separator", true, "t:.", "clip " + WordClip(speech::Meaning::Point) + " | show 0."},
    {"backspace_is_silent", true, "t:4 Backspace", "clip 4 | show 4 | show 0"},
    {"p_fits_a_long_pending_number", false, "t:123456789*1000000=*P",
     "... | clips 1 " + WordClip(speech::Meaning::Point) + " 2 3 4 6 19 1 4 13 10 | tell 1.2346E14 times 0"},
    // As a number: a teen is one word, and a word after و is one with it.
    {"words_fifteen", true, "t:12+3=",
     "clip 1 | show 1 | clip 2 | show 12 | clip 11 | show 0 | clip 3 | show 3 | clips 15 " +
         WordClip(speech::Meaning::Fifteen) + " | show 15 | tell 15",
     Pace::Normal, speech::Numbers::Words},
    {"words_joined", false, "t:246R",
     "clip 2 | show 2 | clip 4 | show 24 | clip 6 | show 246 | clips " + WordClip(speech::Meaning::TwoHundred) + " " +
         WordClip(speech::Meaning::Six, Pace::Normal, true) + " " +
         WordClip(speech::Meaning::Forty, Pace::Normal, true) + " | tell 246",
     Pace::Normal, speech::Numbers::Words},
    {"words_fastest_negative", false, "t:0-11000=R",
     "... | clips " + WordClip(speech::Meaning::MinusSign, Pace::Fastest) + " " +
         WordClip(speech::Meaning::Eleven, Pace::Fastest) + " " +
         WordClip(speech::Meaning::ThousandAfterCount, Pace::Fastest) + " (gap 20) | tell -11000",
     Pace::Fastest, speech::Numbers::Words},
    // The English voice: its own keys and words, never an Arabic clip.
    {"english_keys_and_result", true, "t:12+3=",
     "clip 57 | show 1 | clip 58 | show 12 | clip 67 | show 0 | clip 59 | show 3 | clips 71 " +
         WordClip(speech::Meaning::Fifteen, Pace::Normal, false, speech::Voice::English) + " | show 15 | tell 15",
     Pace::Normal, speech::Numbers::Words, speech::Voice::English},
    {"english_error", true, "t:+",
     "clips 67 " + WordClip(speech::Meaning::Error, Pace::Normal, false, speech::Voice::English) +
         " | box '' is not a valid floating point value.",
     Pace::Normal, speech::Numbers::Words, speech::Voice::English},
    {"english_p_digits_fast", false, "t:7/P",
     "clip 63 | show 7 | clip 70 | show 0 | clips 85 " +
         WordClip(speech::Meaning::DividedBy, Pace::Fast, false, speech::Voice::English) + " 91 (gap 40)" +
         " | tell 7 divided by 0",
     Pace::Fast, speech::Numbers::Digits, speech::Voice::English},
    {"p_with_ctrl_is_no_key", false, "t:4 Ctrl+t:p", "clip 4 | show 4"},
};

INSTANTIATE_TEST_SUITE_P(Rows, Reading, ::testing::ValuesIn(kReadingRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaceVoices, HeldTextInTheUsersLanguage) {
  RecordingView view;
  Face arabic(view, true, Language::Arabic);
  // A comma is set to show that the held text and the told result both use the locale's separator
  // rather than a point.
  arabic.SetDecimalSeparator(",");
  EXPECT_EQ(arabic.HeldText(), "فارغة");
  // After the equals key 3/2 leaves 1,5, which the minus key then holds as the pending number; the
  // held text names it, the operator and the 3 on the display.
  Press(arabic, "t:3/2=-3");
  EXPECT_EQ(arabic.HeldText(), "1,5 ناقص 3");
  Press(arabic, "Enter");
  EXPECT_EQ(view.log.back(), "tell -1,5");
}

// The log shows the marks as the menu opens, before the choice runs: the first entry has the
// start's marks, the second already has Fastest. The last choice, Normal, appears in no entry, so
// the pace is asked for directly.
TEST_F(FaceFixture, PacesAreRadioItems) {
  EXPECT_EQ(face.ReadingPace(), Pace::Normal);
  for (const char* item : {"ReadFastest1", "ReadFast1", "ReadNormal1"}) {
    view.menuChoice = FindMenuItem(item);
    face.OpenMenu(std::nullopt);
    EXPECT_FALSE(face.ReadingResults()) << "a pace leaves reading as it was";
  }
  EXPECT_EQ(face.ReadingPace(), Pace::Normal);
  EXPECT_EQ(view.Log(),
            "menu at focus | menu at focus (Fastest, As a number, Arabic voice) | menu at focus (Fast, As a number, "
            "Arabic voice)");
}

// How numbers are read and the voice are radio items too; the voice chosen
// speaks the greeting as well.
TEST_F(FaceFixture, NumbersAndVoiceAreRadioItems) {
  // The choices build on one another in a single face. About comes last because its greeting must
  // already be in the English voice: clip 72, where the Arabic one is clip 16.
  for (const char* item : {"ReadDigits1", "VoiceEnglish1", "About1"}) {
    view.menuChoice = FindMenuItem(item);
    face.OpenMenu(std::nullopt);
  }
  EXPECT_EQ(face.ReadingNumbers(), speech::Numbers::Digits);
  EXPECT_EQ(face.OwnVoice(), speech::Voice::English);
  EXPECT_EQ(view.Log(),
            "menu at focus | menu at focus (Normal speed, Digit by digit, Arabic voice) | menu at focus (Normal "
            "speed, Digit by digit, English voice) | clip 72");
}

// What a screen reader was told stays with the control in focus, as its
// description, until the focus moves or the display shows another text.
TEST_F(FaceFixture, NewsStaysUntilTheFocusOrTheDisplayMoves) {
  // The focus has to move before the keys are typed, because news is attached to the control in
  // focus when it is told.
  Press(face, "Tab t:7=");  // the focus on the key one; 7 = shows 0
  const std::size_t one = face.Focus();
  EXPECT_EQ(face.NewsOn(one), "0");
  EXPECT_EQ(face.NewsOn(kDisplay), std::nullopt);
  // News is dropped when the display's text changes, not when it is shown again. Escape puts 0
  // where 0 already stood, so the news stays; the 5 below does change it.
  Press(face, "Escape");  // the display shows 0 again: still news
  EXPECT_EQ(face.NewsOn(one), "0");
  Press(face, "t:5");
  EXPECT_EQ(face.NewsOn(one), std::nullopt);
  Press(face, "t:R");
  EXPECT_EQ(face.NewsOn(one), "5");
  Press(face, "Tab");
  EXPECT_EQ(face.NewsOn(one), std::nullopt);
  // News is not handed on to the control that the focus moves to; a fresh reading, such as the P
  // below, is what gives it some.
  EXPECT_EQ(face.NewsOn(face.Focus()), std::nullopt);
  Press(face, "t:p");
  EXPECT_EQ(face.NewsOn(face.Focus()), "5");
}

// From the keyboard the menu opens at the control in focus.
TEST_F(FaceFixture, KeyboardMenuOpensAtTheFocus) {
  // No screen point comes with a keyboard menu, so the face passes the focused control's box for
  // the window to place the menu by. Two Tabs from the display lead past the one to Image32.
  Press(face, "Shift+F10");
  EXPECT_EQ(view.menuFocused, face.Bounds(kDisplay));
  Press(face, "Tab Tab Menu");
  EXPECT_EQ(view.menuFocused, face.Bounds(FindStored("Image32")));
}

TEST_F(FaceFixture, MenuItemTurnsReadingOnAndOff) {
  EXPECT_FALSE(face.ReadingResults());
  // The choice stays set in the view, so the second opening picks the item again and turns reading
  // off. That opening is logged as checked, because its marks are taken before the item runs.
  view.menuChoice = MenuIndex("ReadResults1");
  face.OpenMenu(std::nullopt);
  EXPECT_TRUE(face.ReadingResults());
  face.OpenMenu(Point{5, 6});
  EXPECT_FALSE(face.ReadingResults());
  EXPECT_EQ(view.Log(), "menu at focus | menu at 5,6 (reading checked)");
}

TEST_F(FaceFixture, PasteIsReadAsItsLastKeyWouldBe) {
  face.SetReadingResults(true);
  // The three pastes run on one face. The first fails on the empty display and leaves it empty,
  // the second gives 15, and the 4 is then appended to that result, which makes 154.
  for (const char* text : {"+", "12+3=", "4"}) {
    view.clipboard = text;
    face.Execute(kPaste);
  }
  EXPECT_EQ(view.Log(), "clips 11 20 | box '' is not a valid floating point value. | clips 15 " +
                            WordClip(speech::Meaning::Fifteen) + " | show 15 | tell 15 | clip 4 | show 154");
  EXPECT_EQ(view.clipboard, "4");  // a paste leaves the clipboard as it was
}

TEST(FaceLayout, ReadingOrderAndNames) {
  std::vector<std::string> names;
  // The names are collected in reading order, so this fails on a changed name as well as on a
  // changed order.
  for (const std::size_t control : kReadingOrder) names.emplace_back(NameOf(control).text);
  EXPECT_EQ(names, (std::vector<std::string>{"Display", "one", "two", "three", "plus", "four", "five", "six", "minus",
                                             "seven", "eight", "nine", "times", "clear", "zero", "equals", "divided by",
                                             "Greeting", "Exit"}));
  EXPECT_EQ(kWindowText, std::string(kProgramName) + " " + std::string(kVersion));
}

TEST(FaceFocus, TabGoesRoundTheReadingOrder) {
  // Forwards from the display, every control once and back; Shift+Tab undoes each step.
  std::vector<std::size_t> visited{kDisplay};
  // There are as many steps as controls, so the list ends with one entry more than the order has:
  // the display again, which closes the round.
  for (std::size_t step = 0; step < kReadingOrder.size(); ++step) {
    const std::size_t next = NextInReadingOrder(visited.back(), false);
    // The step back is checked at each position, so it also covers the wrap from the display back
    // to the last control.
    EXPECT_EQ(NextInReadingOrder(next, true), visited.back());
    visited.push_back(next);
  }
  // The comparison covers the order's own length and leaves out the display's second entry, which
  // is checked by itself.
  EXPECT_TRUE(std::equal(kReadingOrder.begin(), kReadingOrder.end(), visited.begin()));
  EXPECT_EQ(visited.back(), kDisplay);
  // A control outside the order (the credit) starts it from either end.
  EXPECT_EQ(NextInReadingOrder(StoredIndex("Label3"), false), kDisplay);
  EXPECT_EQ(NextInReadingOrder(StoredIndex("Label3"), true), kExitWord);
  EXPECT_EQ(FocusMarkBox(kDisplay), (Box{152, 71, 253, 81}));
  EXPECT_EQ(FocusMarkBox(kExitWord), (Box{388, 32, 53, 37}));
}

// The Arabic names come from translations/nimbrel_ar.ts: every name spoken
// has one, so a message missing there shows here rather than as English
// words under an Arabic interface.
TEST(FaceNames, EveryNameSpokenInArabic) {
  // Besides the names of the controls, the list takes in the display's own texts and the press
  // action, which a screen reader speaks as well.
  std::vector<SpokenName> spoken{{kFaceContext, kDisplayName}, {kFaceContext, kDisplayShowing}, kPressAction};
  for (const std::size_t control : kReadingOrder) spoken.push_back(NameOf(control));
  for (const SpokenName& name : spoken) {
    EXPECT_EQ(Translated(name, Language::English), name.text);
    // A text without a translation comes back unchanged, as "no such key" does below, so a result
    // equal to the English is the sign of a gap.
    EXPECT_NE(Translated(name, Language::Arabic), name.text) << name.context << " " << name.text;
  }
  EXPECT_EQ(Translated(NameOf(FindStored("Image6")), Language::Arabic), "سبعة");
  EXPECT_EQ(Translated({kKeypadContext, "no such key"}, Language::Arabic), "no such key");
  EXPECT_EQ(DisplayName("", Language::English), "Display");
  EXPECT_EQ(DisplayName("-1.5", Language::English), "Display, -1.5");
  EXPECT_EQ(DisplayName("", Language::Arabic), "الشاشة");
  EXPECT_EQ(DisplayName("15", Language::Arabic), "الشاشة، 15");
}

// Every hotspot is pressed as it is clicked, whichever road the press comes
// by; the display and the labels press nothing.
TEST_F(FaceFixture, PressRunsWhatAClickRuns) {
  for (const std::size_t control : kScreenReaderOrder) {
    // Both faces are made anew for each control, so the two logs start from the same state and one
    // control's effect cannot colour the next.
    RecordingView clickedView, pressedView;
    Face clicked(clickedView, false), pressed(pressedView, false);
    pressed.Press(control);
    if (kStoredOrder[control].command.kind == CommandKind::None) {
      // These views were not cleared as the fixture's is, so the one entry is the display drawn at
      // construction, and a second would mean that the press did something.
      EXPECT_EQ(pressedView.log.size(), 1u) << kStoredOrder[control].name;  // the display shown at the start
      continue;
    }
    const std::string name(kStoredOrder[control].name);
    Play(clicked, "down " + name + " up " + name);
    EXPECT_EQ(pressedView.Log(), clickedView.Log()) << name;
    // Two logs that hold nothing but the first display would be equal too, so the press must also
    // have added an entry.
    EXPECT_GT(pressedView.log.size(), 1u) << name;
  }
  // The count is one past the last valid index. The face has to ignore it, which the fixture's
  // untouched log confirms.
  face.Press(kStoredOrder.size());  // no such control
  EXPECT_EQ(view.Log(), "");
}

// A screen reader may move the focus, but only along the reading order; the
// face tells the window once per move.
TEST_F(FaceFixture, FocusOnlyWithinTheReadingOrder) {
  EXPECT_EQ(face.Focus(), kDisplay);
  // The second request names the control already in focus and is not passed on to the window, so
  // the log holds Image27 once.
  face.FocusOn(FindStored("Image27"));
  face.FocusOn(FindStored("Image27"));
  face.FocusOn(FindStored("Label3"));  // the credit is read, not focused
  face.FocusOn(FindStored("Image39"));
  EXPECT_EQ(face.Focus(), FindStored("Image27"));
  // Tab goes on from Image27, which shows that the two refused requests left the focus alone.
  // Space then presses Image34, a division on an empty display, hence the box.
  Press(face, "Tab Space");
  EXPECT_EQ(view.Log(), "focus Image27 | focus Image34 | clip 14 | box '' is not a valid floating point value.");
}

TEST_F(FaceFixture, CopyAndPasteAreCommands) {
  Press(face, "t:12");
  view.log.clear();
  EXPECT_TRUE(face.Execute(kCopy));
  view.clipboard = "+";
  // Execute returns true when the command ran without a box. This paste overwrites nothing on the
  // clipboard, so the test sets the next text itself.
  EXPECT_TRUE(face.Execute(kPaste));
  view.clipboard = "/=";  // 0 / 0
  // The plus left 0 on the display, and the slash takes that 0 as its operand in place of the 12.
  // That makes 0 / 0, an invalid operation; 12 / 0 would have given the division by zero box.
  EXPECT_FALSE(face.Execute(kPaste));
  EXPECT_EQ(view.Log(), "copy 12 | clip 11 | show 0 | clip 15 | show 0 | box Invalid floating point operation.");
}

// Languages stand in the user's order of preference, and the names in the order of
// kScreenReaderOrder, so a new control needs its entry at the matching place in both name lists.
struct NameRow {
  const char* name;
  std::vector<std::string> languages;
  const char* keys;
  std::vector<std::string> names;  // of kScreenReaderOrder
};

class ScreenReaderNames : public ::testing::TestWithParam<NameRow> {};

// What a screen reader is told of every control, in the language chosen
// from the user's list.
TEST_P(ScreenReaderNames, InTheUsersLanguage) {
  // The names are read after the keys have run, because the display's name includes the text it
  // shows.
  RecordingView view;
  Face face(view, false, LanguageFor(GetParam().languages));
  Press(face, GetParam().keys);
  std::vector<std::string> names;
  for (const std::size_t control : kScreenReaderOrder) names.push_back(face.ScreenReaderName(control));
  EXPECT_EQ(names, GetParam().names);
}

// The last three entries are labels, which are read by their captions. They are not translated, so
// they are the same in both lists, and the Exit hotspot has a name of its own beside the Arabic
// label. The lists must stay above kNameRows, which copies them while it is being initialised.
const std::vector<std::string> kEnglishNames = {"Display",
                                                "one",
                                                "two",
                                                "three",
                                                "plus",
                                                "four",
                                                "five",
                                                "six",
                                                "minus",
                                                "seven",
                                                "eight",
                                                "nine",
                                                "times",
                                                "clear",
                                                "zero",
                                                "equals",
                                                "divided by",
                                                "Greeting",
                                                "Exit",
                                                "www.nimbrel.example",
                                                "برمجة: فريق نمبرل",
                                                "خروج"};
const std::vector<std::string> kArabicNames = {"الشاشة",
                                               "واحد",
                                               "اثنان",
                                               "ثلاثة",
                                               "زائد",
                                               "أربعة",
                                               "خمسة",
                                               "ستة",
                                               "ناقص",
                                               "سبعة",
                                               "ثمانية",
                                               "تسعة",
                                               "ضرب",
                                               "مسح",
                                               "صفر",
                                               "يساوي",
                                               "قسمة",
                                               "ترحيب",
                                               "خروج",
                                               "www.nimbrel.example",
                                               "برمجة: فريق نمبرل",
                                               "خروج"};

// The list is taken by value, so the shared one stays unchanged. The display comes first in the
// order, and its name is the one that the typed key alters.
std::vector<std::string> ShowingSeven(std::vector<std::string> names, const std::string& display) {
  names.front() = display;
  return names;
}

// The first language in the list that the face speaks is taken: German and French are passed over,
// and English before Arabic stays English. The region and the letters' case do not matter, so "AR"
// and "ar_EG.UTF-8" both mean Arabic. With no match the names are English.
const NameRow kNameRows[] = {
    {"none_given", {}, "", kEnglishNames},
    {"english", {"en-US"}, "", kEnglishNames},
    {"german_then_nothing_spoken", {"de-DE", "fr"}, "", kEnglishNames},
    {"arabic", {"ar-SA", "ar"}, "", kArabicNames},
    {"posix_arabic_of_egypt", {"ar_EG.UTF-8"}, "", kArabicNames},
    {"german_then_arabic", {"de-DE", "AR"}, "", kArabicNames},
    {"english_before_arabic", {"en-GB", "ar"}, "", kEnglishNames},
    {"showing_a_number", {"en"}, "t:7", ShowingSeven(kEnglishNames, "Display, 7")},
    {"showing_a_number_in_arabic", {"ar"}, "t:7", ShowingSeven(kArabicNames, "الشاشة، 7")},
};

INSTANTIATE_TEST_SUITE_P(Rows, ScreenReaderNames, ::testing::ValuesIn(kNameRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaceNames, MenuAndActionInEitherLanguage) {
  RecordingView englishView, arabicView;
  // The faces are const, so asking for a name must not change them.
  const Face english(englishView, false, Language::English), arabic(arabicView, false, Language::Arabic);
  std::vector<std::string> items, arabicItems;
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    items.emplace_back(english.MenuItemName(i));
    arabicItems.emplace_back(arabic.MenuItemName(i));
  }
  EXPECT_EQ(items,
            (std::vector<std::string>{"About", "", "Exit", "", "Read results aloud", "Normal speed", "Fast", "Fastest",
                                      "", "As a number", "Digit by digit", "", "Arabic voice", "English voice"}));
  // Separators have empty names. They must be empty in both languages at the same places, and an
  // item with words must not lose its name in Arabic.
  for (std::size_t i = 0; i < kMenu.size(); ++i) EXPECT_EQ(arabicItems[i].empty(), items[i].empty()) << i;
  EXPECT_NE(arabicItems, items);
  EXPECT_EQ(english.MenuName(), "Menu");
  EXPECT_EQ(english.PressActionName(), "Press");
  // Equal texts here would mean that the Arabic translation of the action was not found.
  EXPECT_NE(arabic.PressActionName(), "Press");
  EXPECT_EQ(RoleOf(kDisplay), AccessibleRole::StaticText);
  EXPECT_EQ(RoleOf(FindStored("Label2")), AccessibleRole::StaticText);
  EXPECT_EQ(RoleOf(FindStored("Image19")), AccessibleRole::PushButton);
}

// The separator is the locale's when the number texts can read it back.
TEST_F(FaceFixture, SeparatorFromTheLocale) {
  // The separator is given as text, as a locale has it, because it may be longer than one
  // character; the face keeps a single char.
  face.SetDecimalSeparator(",");
  EXPECT_EQ(face.DecimalSeparator(), ',');
  Press(face, "t:1/4=");
  EXPECT_EQ(face.registers().DisplayText, "0,25");
  // Going back to the point does not rewrite the text already on the display, so the plus key
  // below reads "0,25" under the point and fails.
  face.SetDecimalSeparator("\xD9\xAB");  // Arabic's, which the display cannot hold
  EXPECT_EQ(face.DecimalSeparator(), '.');
  Press(face, "t:+");  // "0,25" no longer reads as a number
  EXPECT_EQ(view.log.back(), "box '0,25' is not a valid floating point value.");
}

// What the window adds to the keys: one hotspot and one clip each (the
// clear key has none), and every typed character finds its own key.
TEST(FaceKeys, HotspotsClipsAndTypedCharacters) {
  // Insertion into a set reports whether the value was new, so these two catch a hotspot or a clip
  // that two keys share.
  std::set<std::string_view> hotspots;
  std::set<ClipId> clips;
  for (std::size_t row = 0; row < kFaceKeys.size(); ++row) {
    const FaceKey& key = kFaceKeys[row];
    EXPECT_TRUE(hotspots.insert(key.hotspot).second) << key.hotspot;
    // The two tables are matched by row number alone, so reordering one without the other would
    // make a hotspot run another key's command.
    EXPECT_EQ(kStoredOrder[kKeypadHotspots[row]].command, KeyCommandOf(row)) << key.hotspot;
    // A character listed under two keys would be found at one row only and fail at the other. The
    // plus sign before typed prints its code rather than a character that may not be visible.
    for (const char typed : key.typed) EXPECT_EQ(FindKeyByTyped(typed), row) << key.legend << " typed as " << +typed;
    if (key.clip != kNoClip) {
      // An invalid clip number stops at the first test and is not inserted, so it cannot make up
      // the count below.
      EXPECT_TRUE(IsClipId(key.clip) && clips.insert(key.clip).second) << key.legend;
    }
  }
  EXPECT_EQ(clips.size(), 15u);  // all but the clear key speak
  // The greeting belongs to the figure and the About item, so a key with its clip would sound like
  // them.
  EXPECT_FALSE(clips.contains(kGreetingClip));
  EXPECT_EQ(FindKeyByTyped('\0'), std::nullopt);
  EXPECT_EQ(FindKeyByTyped('c'), std::nullopt);
  // The character x leads to the key whose legend is the star, so a typed character need not be
  // the legend itself.
  EXPECT_EQ(kFaceKeys[*FindKeyByTyped('x')].legend, '*');
}

}  // namespace
}  // namespace nimbrel::face

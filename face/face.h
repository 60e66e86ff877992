#pragma once
// Face: what the calculator's window does, whatever draws it.
//
// It owns the calculator and the behaviour between the user and the engine:
// every command (the sixteen keys, the greeting, the end), the click rule of
// the hotspots, typed and named keys, paste and copy, the context menu's
// items, the sizes of the labels, and the one boundary where an error that
// ends a command becomes the error box's text. It reaches the window only
// through FaceView, which each front end implements; the front end turns its
// platform's events into calls of Face and carries out what Face asks.
//
// One road: a click, a typed key, a paste, a menu item and a screen reader's
// action all end in Execute. A key's command runs its steps in a fixed order:
// its clip, the register change, then the display (Label1's caption).

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator.h"
#include "engine/clip_id.h"
#include "face/click_rule.h"
#include "face/layout.h"

namespace nimbrel::face {

// What Face asks of a window. Every call comes on the thread that called Face.
class FaceView {
 public:
  // A label's caption (UTF-8; the display's is the display text) and where
  // it now lies in face coordinates. Label1 is the display.
  virtual void ShowLabel(std::size_t control, std::string_view caption, const Box& bounds) = 0;
  // The size of one line of `text` in the label's font (LabelBounds).
  virtual Size MeasureText(std::size_t control, std::string_view text) = 0;
  // Starts a clip; fire and forget, the newest cuts the one playing.
  virtual void PlayClip(ClipId clip) = 0;
  // Starts clips one after another as one sound, each word cut to where it
  // sounds (sound/sequence.h); it cuts and is cut as a clip is.
  virtual void PlayClips(const std::vector<ClipId>& clips) = 0;
  // The error box: `text` with one OK button and the error icon, captioned
  // with the application's title. Returns once the user has closed it.
  virtual void ShowErrorBox(const std::string& text) = 0;
  // PopupMenu1 (kMenu, the checkable items checked as `checks` says) at a
  // point on the screen, or at the window's top-left corner for the
  // keyboard's request. Returns once it has closed: the index in kMenu of
  // the item chosen, or nothing.
  virtual std::optional<std::size_t> OpenMenu(std::optional<Point> screen, const MenuChecks& checks) = 0;
  // Closes the window, which ends the program.
  virtual void Close() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;  // UTF-8; empty when there is none

 protected:
  ~FaceView() = default;
};

// The keys a keyboard names rather than types.
enum class NamedKey { Enter, Escape, Delete, Insert, Menu, F10, C, V };

struct Modifiers {
  bool shift = false;
  bool control = false;  // Ctrl, or any other key that makes a shortcut of it
  bool alt = false;
};

class Face {
 public:
  // Sizes the labels (asking `view` to measure) and shows them. The view's
  // window must be able to measure and show by then.
  Face(FaceView& view, bool rightToLeftLocale);
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  const Registers& registers() const noexcept { return calculator_.registers(); }
  bool RightToLeftLocale() const { return rightToLeft_; }

  // Reading results aloud: off unless turned on. While it is on, the equals
  // key's clip is followed by the new display read out (ReadoutOf), and a key
  // whose operation ends in the error box by the word "error" before the box.
  bool ReadingResults() const { return readingResults_; }
  void SetReadingResults(bool on) { readingResults_ = on; }

  // Where a control lies now: labels as sized to their text, the others as
  // stored.
  const Box& Bounds(std::size_t control) const { return bounds_.at(control); }
  // The topmost control at a point of the face, or nothing off the controls.
  std::optional<std::size_t> ControlAt(Point p) const;

  // The one road: runs a command, and shows an error that ends it in the
  // error box. Returns whether it ran to its end.
  bool Execute(Command command);

  // The left button, in face coordinates (ClickRule).
  void PointerDown(Point p, bool doubleClick);
  void PointerUp(Point p);
  void PointerCancel() { clicks_.Cancel(); }
  // The control a left press holds, if any.
  std::optional<std::size_t> Pressed() const { return clicks_.Captured(); }

  // The context menu: at a point on the screen for the mouse (the right
  // button's release, wherever it is; it never presses a key), or nothing for
  // the keyboard. Runs the item chosen once the menu has closed.
  void OpenMenu(std::optional<Point> screen);

  // A key the keyboard names: Enter is equals, Escape and Delete clear, the
  // Menu key and Shift+F10 open the menu, Ctrl+C and Ctrl+Insert copy the
  // display, Ctrl+V and Shift+Insert paste. Returns whether it meant
  // anything here.
  bool KeyNamed(NamedKey key, Modifiers modifiers);
  // A character the keyboard typed (Shift and the keypad may have changed
  // it; with Ctrl or Alt it is a shortcut, not typed). Printable ASCII that
  // types a key presses it, as a click does; held down, a key repeats as
  // repeated clicks would. R reads the display out, whether reading results
  // is on or off. Returns whether it typed a key or R.
  bool CharacterTyped(char32_t c, Modifiers modifiers);

  // The text Copy puts on the clipboard: the display as shown.
  const std::string& CopyText() const { return registers().DisplayText; }
  // Types the keys of `text` (UTF-8): what a user could type on the keypad
  // reaches the calculator, through its keys, and everything else is
  // skipped, clear keys too (Escape and Delete are keys, not text). A paste
  // is one action: the keys run without a clip each; the clip of the last
  // key pressed plays, once, then the display is shown once. A key that fails
  // ends the paste, after the clip and the display, with its box. With
  // reading on, the clip is followed as that key's would be.
  void Paste(std::string_view text);

 private:
  // Steps of the commands; they throw what a key operation throws.
  void RunCommand(Command command);
  void ShowDisplay();
  // The sound of a key that ran (or failed), read out when reading is on.
  void Sound(const KeyRow& key, bool failed);

  FaceView& view_;
  Calculator calculator_;
  bool rightToLeft_;
  bool readingResults_ = false;
  std::array<Box, kStoredOrder.size()> bounds_{};
  ClickRule clicks_;
};

// The clips that read a display text out, character by character: a digit's
// clip (clip 10 for 0), the minus sign, the exponent mark and, for any other
// character, the decimal separator. An empty display reads as nothing.
//   ReadoutOf("-1.5E-7")  18 1 17 5 19 18 7
std::vector<ClipId> ReadoutOf(std::string_view display);

// The error box's text for an error that ended a command: the calculator's
// errors by their message with the final full stop (ErrorBoxText), any other
// by what it says, so the window stays usable.
std::string ErrorBoxTextOf(const std::exception_ptr& error);

}  // namespace nimbrel::face

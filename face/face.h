#pragma once
// Face: what the calculator's window does, whatever draws it.
//
// It owns the calculator and the behaviour between the user and the engine:
// every command (the sixteen keys, the greeting, the end, reading, copy and
// paste), the click rule of the hotspots, typed and named keys, the keyboard's
// focus and its order, what a screen reader is told of each control, the
// context menu's items, the sizes of the labels, and the one boundary where
// an error that ends a command becomes the error box's text. It reaches the
// window only through FaceView, which each front end implements; the front
// end turns its platform's events into calls of Face and carries out what
// Face asks.
//
// One road: a click, Space on the control in focus, a screen reader's press
// and a menu item run the control's click handler (Image33Click, About1Click,
// ...); a typed key, a paste and a copy run their command; all of them end in
// Execute. A key's command runs its steps in a fixed order: its clip, the
// register change, then the display (Label1's caption). With reading on, what
// a key says depends on how it ends, so its operation runs first and then one
// sound: its clip, followed by the result or the word "error".
//
// Two voices: the calculator's own (its clips, in Arabic or in English, never
// both at once) and the user's screen reader.
// A result (the equals key, R) and what the calculator holds (P) are always
// handed to the screen reader, which speaks and brailles them in the user's
// language; the own voice reads results only while reading is on, which
// nothing turns on but the user, so the two never talk over each other
// unless asked to. A key that fails hands the screen reader nothing: the
// error box that follows is read as it opens.

#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator.h"
#include "face/click_rule.h"
#include "face/layout.h"
#include "face/spoken_names.h"
#include "sound/clip_id.h"
#include "speech/vocabulary.h"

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
  // sounds and `gapMs` of silence between two (sound/sequence.h); it cuts
  // and is cut as a clip is.
  virtual void PlayClips(const std::vector<ClipId>& clips, int gapMs) = 0;
  // Hands `text` (UTF-8) to the platform's screen readers as news of the
  // window, to be spoken and shown on a braille display while the focus stays
  // where it is. The same text twice in a row is news twice. Until it is old
  // (Face::NewsOn) the news is also what the control in focus tells of
  // itself, its description.
  virtual void Announce(std::string_view text) = 0;
  // The keyboard's focus is now on `control` (one of kReadingOrder): the
  // focus mark goes round it while the window has the keyboard, and the
  // platform's screen readers are told.
  virtual void ShowFocus(std::size_t control) = 0;
  // The error box: `text` with one OK button and the error icon, captioned
  // with the application's title. Returns once the user has closed it.
  virtual void ShowErrorBox(const std::string& text) = 0;
  // PopupMenu1 (kMenu, the checkable items checked as `checks` says) at a
  // point on the screen, or, for the keyboard's request, below the control
  // in focus (`focused`, in face coordinates). Returns once it has closed:
  // the index in kMenu of the item chosen, or nothing.
  virtual std::optional<std::size_t> OpenMenu(std::optional<Point> screen, const Box& focused,
                                              const MenuChecks& checks) = 0;
  // The left button went down at `pressedAt` (face coordinates) where it
  // drags the window: the platform moves the window from here on as the
  // pointer moves, as it moves a window by its title bar, until the button
  // comes up; a press that does not move leaves it where it is.
  virtual void BeginWindowMove(Point pressedAt) = 0;
  // Closes the window, which ends the program.
  virtual void Close() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;  // UTF-8; empty when there is none

 protected:
  ~FaceView() = default;
};

// The keys a keyboard names rather than types.
enum class NamedKey { Enter, Escape, Delete, Backspace, Insert, Menu, F10, C, V, Tab, Space };

struct Modifiers {
  bool shift = false;
  bool control = false;  // Ctrl, or any other key that makes a shortcut of it
  bool alt = false;
};

class Face {
 public:
  // Sizes the labels (asking `view` to measure) and shows them. The view's
  // window must be able to measure and show by then. `language` is the one
  // a screen reader is spoken to in (LanguageFor).
  Face(FaceView& view, bool rightToLeftLocale, Language language = Language::English);
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  const Registers& registers() const noexcept { return calculator_.registers(); }
  bool RightToLeftLocale() const { return rightToLeft_; }
  Language SpokenLanguage() const { return language_; }

  // The decimal separator, from the text the user's locale writes it with
  // (DecimalSeparatorFor); read at start and whenever the locale changes.
  void SetDecimalSeparator(std::string_view localeSeparator);
  char DecimalSeparator() const { return calculator_.DecimalSeparator(); }

  // Reading results aloud: off unless turned on. While it is on, the equals
  // key's clip is followed by the new display read out (speech/readout.h), and a key
  // whose operation ends in the error box by the word "error" before the box.
  bool ReadingResults() const { return readingResults_; }
  void SetReadingResults(bool on) { readingResults_ = on; }
  // How fast the own voice reads out (results, R, P): Normal at the start.
  // The keys' own clips keep their pace.
  Pace ReadingPace() const { return pace_; }
  void SetReadingPace(Pace pace) { pace_ = pace; }
  // How the own voice reads a number out: as a number (the start) or digit
  // by digit.
  speech::Numbers ReadingNumbers() const { return numbers_; }
  void SetReadingNumbers(speech::Numbers numbers) { numbers_ = numbers; }
  // The own voice: Arabic at the start. Everything the calculator says is
  // said in it, the keys' words and the greeting too.
  speech::Voice OwnVoice() const { return voice_; }
  void SetOwnVoice(speech::Voice voice) { voice_ = voice; }

  // What the calculator holds, as a screen reader is told it: the pending
  // operand and operator, when an operator is pending, then the display.
  //   1 2 + 3   "12 plus 3"       (Arabic: "12 زائد 3")
  //   4         "4"
  //   at start  "Empty"
  std::string HeldText() const;

  // Where a control lies now: labels as sized to their text, the others as
  // stored.
  const Box& Bounds(std::size_t control) const { return bounds_.at(control); }
  // The topmost control at a point of the face, or nothing off the controls.
  std::optional<std::size_t> ControlAt(Point p) const;

  // The one road: runs a command, and shows an error that ends it in the
  // error box. Returns whether it ran to its end.
  bool Execute(Command command);

  // The left button, in face coordinates (ClickRule). Pressed where no key,
  // figure, Exit word or label lies (on the face's picture alone), it drags
  // the window (BeginWindowMove), and clicks nothing.
  void PointerDown(Point p, bool doubleClick);
  void PointerUp(Point p);
  void PointerCancel() { clicks_.Cancel(); }
  // The control a left press holds, if any.
  std::optional<std::size_t> Pressed() const { return clicks_.Captured(); }

  // The control with the keyboard's focus, one of kReadingOrder; the
  // display at the start.
  std::size_t Focus() const { return focus_; }
  // Moves the focus to `control`, as the platform or a screen reader asked;
  // a control outside the reading order cannot have it.
  void FocusOn(std::size_t control);
  // What a click on `control` does, for Space on the control in focus and a
  // screen reader's press: its click handler. A control without one (the
  // display, the labels) does nothing.
  void Press(std::size_t control);

  // The context menu: at a point on the screen for the mouse (the right
  // button's release, wherever it is; it never presses a key), or nothing for
  // the keyboard. Runs the item chosen once the menu has closed.
  void OpenMenu(std::optional<Point> screen);

  // A key the keyboard names: Enter is equals, Escape and Delete clear, Tab
  // and Shift+Tab move the focus round the reading order, Space presses the
  // control in focus, the Menu key and Shift+F10 open the menu, Ctrl+C and
  // Ctrl+Insert copy the display, Ctrl+V and Shift+Insert paste. Returns
  // whether it meant anything here.
  bool KeyNamed(NamedKey key, Modifiers modifiers);
  // A character the keyboard typed (Shift and the keypad may have changed
  // it; with Ctrl or Alt it is a shortcut, not typed). Printable ASCII that
  // types a key presses it, as a click does; held down, a key repeats as
  // repeated clicks would. R reads the display out, whether reading results
  // is on or off, and P says what the calculator holds (HeldText) in both
  // voices. Returns whether it typed a key, R or P.
  bool CharacterTyped(char32_t c, Modifiers modifiers);

  // The latest news a screen reader was told (Announce) while it is still
  // news of `control`: it stays with the control that had the focus when it
  // came until the focus moves or the display shows another text; nothing
  // otherwise. Both editions give it as the control's description.
  std::optional<std::string_view> NewsOn(std::size_t control) const;

  // What a screen reader is told of a control, in SpokenLanguage(): a
  // hotspot by its spoken name, the display by what it is and shows
  // (DisplayName), another label by its caption.
  std::string ScreenReaderName(std::size_t control) const;
  // A menu item's name (a separator's is empty), the menu's own, and what
  // pressing a hotspot is called.
  std::string_view MenuItemName(std::size_t item) const;
  std::string_view MenuName() const;
  std::string_view PressActionName() const;

  // The window's creation, which does nothing; and the click handlers,
  // each named after its control or menu item, which run its command.
  void FormCreate();
  void Image2Click();
  void Image4Click();
  void Image5Click();
  void Image6Click();
  void Image27Click();
  void Image28Click();
  void Image29Click();
  void Image30Click();
  void Image31Click();
  void Image32Click();
  void Image33Click();
  void Image34Click();
  void Image35Click();
  void Image36Click();
  void Image37Click();
  void Image38Click();
  void Image1Click();
  void Image19Click();
  void About1Click();
  void Close1Click();
  void ReadResults1Click();
  void ReadNormal1Click();
  void ReadFast1Click();
  void ReadFastest1Click();
  void ReadNumbers1Click();
  void ReadDigits1Click();
  void VoiceArabic1Click();
  void VoiceEnglish1Click();

 private:
  // Steps of the commands; they throw what a key operation throws.
  void RunCommand(Command command);
  void RunKey(const Command& key);
  void RunPaste();
  // The key that the pasted text at `at` stands for, if any; `at` moves past
  // what it read.
  std::optional<Command> PastedKey(std::string_view text, std::size_t& at) const;
  void ShowDisplay();
  // The one sound of a key that ran (or failed) while reading is on.
  void ReadOut(const Command& key, bool failed);
  // The clip a key, the figure or About plays in the own voice.
  ClipId KeyClipOf(ClipId arabic) const { return speech::KeyClip(voice_, arabic); }
  // A key's own clip as it is pressed: its painted key's; none for clear and
  // for the keyboard's own keys.
  ClipId ClipOfKey(const Command& key) const {
    return key.kind == CommandKind::Key ? KeyClipOf(key.Face().clip) : kNoClip;
  }
  // The clips that read `display` out, in the own voice, way and pace.
  std::vector<ClipId> Readout(std::string_view display) const;
  void PlayWords(const std::vector<ClipId>& clips);
  // R and P: the display, or what the calculator holds, in both voices.
  void ReadDisplay();
  void ReviewPending();
  // A display text, or the word for an empty one, for a screen reader.
  std::string Shown(std::string_view display) const;
  // Tells the screen reader `text` as news, and keeps it as news.
  void Tell(std::string text);

  FaceView& view_;
  Calculator calculator_;
  bool rightToLeft_;
  Language language_;
  bool readingResults_ = false;
  Pace pace_ = Pace::Normal;
  speech::Numbers numbers_ = speech::Numbers::Words;
  speech::Voice voice_ = speech::Voice::Arabic;
  std::array<Box, kStoredOrder.size()> bounds_{};
  ClickRule clicks_;
  std::size_t focus_;
  std::string news_;
  std::optional<std::size_t> newsOn_;  // where the focus was when the news came, until it is old
  std::string displayShown_;           // the display's text as last shown
};

// The error box's text for an error that ended a command: the calculator's
// errors by their message with the final full stop (ErrorBoxText), any other
// by what it says, so the window stays usable.
std::string ErrorBoxTextOf(const std::exception_ptr& error);

}  // namespace nimbrel::face

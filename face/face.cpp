/*
 * Turns clicks, keys, pastes and menu choices into calculator commands, and their outcome into
 * captions, sounds and screen reader news. Compile-time tables pair controls and menu items with
 * their click handlers; the commands of handlers, typed keys and named keys end in Execute, which
 * runs RunCommand and shows a thrown error in the error box. A key changes the registers through
 * OperateKey, then ShowDisplay measures and shows the label, and a result goes to Tell last,
 * because ShowDisplay drops news of another text. Voice, pace and number style are settings read
 * when clips are put together, so a change counts from the next sound on.
 */
#include "face/face.h"

#include <utility>

#include "engine/errors.h"
#include "engine/keypad.h"
#include "engine/number_text.h"
#include "face/accessible.h"
#include "face/rules.h"
#include "speech/readout.h"

namespace nimbrel::face {

namespace {

// From 0x21 to 0x7E: the space, control characters, DEL and everything beyond ASCII fail.
// CharacterTyped narrows to char after this test, so the cast there loses nothing.
bool Printable(char32_t c) { return c > U' ' && c < 0x7F; }

// The word for an operator, as what the calculator holds says it.
speech::Meaning OperatorMeaning(std::int32_t op) {
  switch (op) {
    case kOpSubtract:
      return speech::Meaning::Minus;
    case kOpMultiply:
      return speech::Meaning::Times;
    case kOpDivide:
      return speech::Meaning::DividedBy;
    // Plus has no case of its own, so an operator added to the keypad needs one here or it is
    // spoken as plus.
    default:
      return speech::Meaning::Plus;
  }
}

using Handler = void (Face::*)();

struct NamedHandler {
  std::string_view control;  // a stored control or a menu item
  Handler handler;
};

// Which handler a click on each control, or a choice of each menu item, runs.
constexpr NamedHandler kHandlers[] = {
    {"Image2", &Face::Image2Click},
    {"Image4", &Face::Image4Click},
    {"Image5", &Face::Image5Click},
    {"Image6", &Face::Image6Click},
    {"Image27", &Face::Image27Click},
    {"Image28", &Face::Image28Click},
    {"Image29", &Face::Image29Click},
    {"Image30", &Face::Image30Click},
    {"Image31", &Face::Image31Click},
    {"Image32", &Face::Image32Click},
    {"Image33", &Face::Image33Click},
    {"Image34", &Face::Image34Click},
    {"Image35", &Face::Image35Click},
    {"Image36", &Face::Image36Click},
    {"Image37", &Face::Image37Click},
    {"Image38", &Face::Image38Click},
    {"Image1", &Face::Image1Click},
    {"Image19", &Face::Image19Click},
    {"About1", &Face::About1Click},
    {"Close1", &Face::Close1Click},
    {"ReadResults1", &Face::ReadResults1Click},
    {"ReadNormal1", &Face::ReadNormal1Click},
    {"ReadFast1", &Face::ReadFast1Click},
    {"ReadFastest1", &Face::ReadFastest1Click},
    {"ReadNumbers1", &Face::ReadNumbers1Click},
    {"ReadDigits1", &Face::ReadDigits1Click},
    {"VoiceArabic1", &Face::VoiceArabic1Click},
    {"VoiceEnglish1", &Face::VoiceEnglish1Click},
};

// Gives the first row with that name, or null for a name without a row. It runs while compiling,
// to fill the two tables below, so a click costs an index and no search.
constexpr Handler HandlerOf(std::string_view control) {
  for (const NamedHandler& named : kHandlers) {
    if (named.control == control) return named.handler;
  }
  return nullptr;
}

// Every control and menu item that does something has its handler, and no
// other one has any.
constexpr std::array<Handler, kStoredOrder.size()> kClickHandlers = [] {
  // Kept index for index with kStoredOrder, so a control's index, as ControlAt and the focus use
  // it, also finds its handler; null where a click does nothing.
  std::array<Handler, kStoredOrder.size()> handlers{};
  for (std::size_t i = 0; i < kStoredOrder.size(); ++i) handlers[i] = HandlerOf(kStoredOrder[i].name);
  return handlers;
}();
constexpr std::array<Handler, kMenu.size()> kMenuHandlers = [] {
  std::array<Handler, kMenu.size()> handlers{};
  for (std::size_t i = 0; i < kMenu.size(); ++i) handlers[i] = HandlerOf(kMenu[i].name);
  return handlers;
}();
// Checks both ways: a command without a handler fails, and so does a handler without a command.
// The count then catches rows of kHandlers that nothing uses: with a 29th row whose name is
// neither a control nor a menu item, 28 handlers are found against 29 rows, and the build stops.
static_assert(
    [] {
      std::size_t named = 0;
      for (std::size_t i = 0; i < kStoredOrder.size(); ++i) {
        if ((kClickHandlers[i] != nullptr) != (kStoredOrder[i].command.kind != CommandKind::None)) return false;
        named += kClickHandlers[i] != nullptr;
      }
      for (std::size_t i = 0; i < kMenu.size(); ++i) {
        if ((kMenuHandlers[i] != nullptr) != (kMenu[i].command.kind != CommandKind::None)) return false;
        named += kMenuHandlers[i] != nullptr;
      }
      return named == std::size(kHandlers);
    }(),
    "every control and menu item that does something has one handler");

}  // namespace

// Rethrowing is how the error's type is found again. `error` must hold an exception, since
// rethrowing a null pointer is undefined; Execute calls this inside its catch block, where there
// is one.
std::string ErrorBoxTextOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& failure) {
    return ErrorBoxText(failure.Message());
  } catch (const std::exception& failure) {
    // Not one of the calculator's own errors (out of memory, say).
    return ErrorBoxText(failure.what());
  } catch (...) {
    return ErrorBoxText("Unknown error");
  }
}

Face::Face(FaceView& view, bool rightToLeftLocale, Language language)
    : view_(view), rightToLeft_(rightToLeftLocale), language_(language), focus_(kReadingOrder.front()) {
  // Each control starts with its stored box, and labels then get one measured from their caption.
  // ControlAt and PointerUp test against bounds_, so clicks follow the labels as they are sized
  // here.
  for (std::size_t i = 0; i < kStoredOrder.size(); ++i) {
    const StoredControl& control = kStoredOrder[i];
    bounds_[i] = control.bounds;
    if (control.kind != ControlKind::Label) continue;
    // The display's caption comes from the registers, not from the stored layout, so the window
    // opens with what the calculator really holds.
    const std::string_view caption = i == kDisplay ? std::string_view(registers().DisplayText) : control.label.caption;
    bounds_[i] = LabelBounds(i, view_.MeasureText(i, MeasuredText(caption)), rightToLeft_);
    view_.ShowLabel(i, caption, bounds_[i]);
  }
  FormCreate();
}

void Face::SetDecimalSeparator(std::string_view localeSeparator) {
  calculator_.SetDecimalSeparator(DecimalSeparatorFor(localeSeparator));
}

std::optional<std::size_t> Face::ControlAt(Point p) const {
  // Runs from the last stored control to the first, since a later one lies on top. The index is
  // unsigned, so it is tested before it is lowered: with three controls it takes 2, 1, 0 and
  // stops.
  for (std::size_t i = kStoredOrder.size(); i-- > 0;) {
    if (bounds_[i].Contains(p)) return i;
  }
  return std::nullopt;
}

std::string Face::Shown(std::string_view display) const {
  if (display.empty()) return std::string(Translated(kEmptyDisplay, language_));
  return std::string(display);
}

// Without a pending operator this is just the display. With one, an empty display still gets its
// word, so the text never ends at the operator.
std::string Face::HeldText() const {
  const Registers& held = registers();
  const std::optional<std::size_t> op = FindOperatorKey(held.PendingOp);
  if (!op) return Shown(held.DisplayText);
  const SpokenName opName{kKeypadContext, kFaceKeys[*op].spokenName.data()};
  // The pending number as the display showed it.
  return ResultDisplayText(held.FirstOperand, DecimalSeparator()) + " " + std::string(Translated(opName, language_)) +
         " " + Shown(held.DisplayText);
}

void Face::Tell(std::string text) {
  // The news and its control are stored before the view is called, so a view that asks NewsOn
  // while it announces already finds the new text.
  news_ = std::move(text);
  newsOn_ = focus_;
  view_.Announce(news_);
}

// An empty newsOn_ equals no control, so resetting it is enough to retire the news; news_ keeps
// its old text. The view returned points into news_ and holds until the next Tell.
std::optional<std::string_view> Face::NewsOn(std::size_t control) const {
  if (newsOn_ != control) return std::nullopt;
  return news_;
}

void Face::ShowDisplay() {
  const std::string& shown = registers().DisplayText;
  // Only a different text makes the news old. A key that leaves the same text showing keeps it,
  // though the label is measured and shown again all the same.
  if (shown != displayShown_) {
    newsOn_.reset();  // the news was of another display
    displayShown_ = shown;
  }
  bounds_[kDisplay] = LabelBounds(kDisplay, view_.MeasureText(kDisplay, MeasuredText(shown)), rightToLeft_);
  view_.ShowLabel(kDisplay, shown, bounds_[kDisplay]);
}

// OperateKey may throw, and then the display and the news are left alone and the error goes on to
// Execute. With reading on, the sound waits for the outcome; with it off, the clip starts first
// and is heard even when the operation fails.
void Face::RunKey(const Command& key) {
  if (readingResults_) {
    try {
      OperateKey(key.Key(), calculator_);
    } catch (...) {
      // Before the throw, because Execute then opens the error box, which returns only once the
      // user has closed it.
      ReadOut(key, true);
      throw;
    }
    ReadOut(key, false);
  } else {
    if (const ClipId clip = ClipOfKey(key); clip != kNoClip) view_.PlayClip(clip);
    OperateKey(key.Key(), calculator_);
  }
  ShowDisplay();
  // After ShowDisplay, which would otherwise reset this news as soon as the result differs from
  // the text shown before.
  if (key.Key().kind == KeyKind::Equals) Tell(Shown(registers().DisplayText));
}

std::vector<ClipId> Face::Readout(std::string_view display) const {
  return speech::ClipsOf(speech::ReadoutWords(display, voice_, numbers_), pace_);
}

// With no clips it calls nothing, so a sound already playing is not cut. A single clip needs no
// gap and goes to PlayClip.
void Face::PlayWords(const std::vector<ClipId>& clips) {
  if (clips.size() > 1) {
    view_.PlayClips(clips, speech::WordGapMs(pace_));
  } else if (!clips.empty()) {
    view_.PlayClip(clips.front());
  }
}

void Face::ReadDisplay() {
  const std::string& shown = registers().DisplayText;
  PlayWords(Readout(shown));
  Tell(Shown(shown));
}

// Says aloud what HeldText gives as text, in the same order: for 12 + 3 the clips of 12, the
// operator's word, then the clips of 3. They go out in one call, because a second sound would cut
// the first.
void Face::ReviewPending() {
  const Registers& held = registers();
  std::vector<ClipId> clips;
  if (const std::optional<std::size_t> op = FindOperatorKey(held.PendingOp)) {
    clips = Readout(ResultDisplayText(held.FirstOperand, DecimalSeparator()));
    clips.push_back(speech::ClipAt(speech::WordOf(voice_, OperatorMeaning(held.PendingOp)), pace_));
  }
  const std::vector<ClipId> display = Readout(held.DisplayText);
  clips.insert(clips.end(), display.begin(), display.end());
  PlayWords(clips);
  Tell(HeldText());
}

// Call it after the operation, since the result is read from the registers. The key's clip comes
// first, then the word for the point if it is the decimal key, then "error" or, for equals, the
// result. A clear key that succeeds adds nothing and stays silent.
void Face::ReadOut(const Command& key, bool failed) {
  std::vector<ClipId> clips;
  if (const ClipId clip = ClipOfKey(key); clip != kNoClip) clips.push_back(clip);
  if (key.Key().kind == KeyKind::Decimal) {
    clips.push_back(speech::ClipAt(speech::WordOf(voice_, speech::Meaning::Point), pace_));
  }
  if (failed) {
    clips.push_back(speech::ClipAt(speech::WordOf(voice_, speech::Meaning::Error), pace_));
  } else if (key.Key().kind == KeyKind::Equals) {
    const std::vector<ClipId> readout = Readout(registers().DisplayText);
    clips.insert(clips.end(), readout.begin(), readout.end());
  }
  PlayWords(clips);
}

namespace {

// The operators people write that the keypad writes otherwise, in UTF-8.
constexpr struct {
  std::string_view written;
  char typed;
} kWrittenOperators[] = {{"\u00D7", '*'}, {"\u00F7", '/'}, {"\u2212", '-'}};

}  // namespace

// `at` must lie inside the text. Each call moves it on by at least one byte, even when no key is
// found, which is what ends the loop in RunPaste.
std::optional<Command> Face::PastedKey(std::string_view text, std::size_t& at) const {
  for (const auto& op : kWrittenOperators) {
    // Tested before single bytes, as these signs take two or three bytes in UTF-8 and would
    // otherwise be skipped piece by piece.
    if (text.substr(at).starts_with(op.written)) {
      at += op.written.size();
      return KeyCommandOf(*FindKeyByTyped(op.typed));
    }
  }
  const char c = text[at++];
  // Must come before the test for "." and ",", which would drop the separator in force as well.
  // With "," in force, "1.234,5" gives 1 2 3 4, the decimal key and 5. Line ends are not
  // printable, so a pasted one does not press equals.
  if (c == DecimalSeparator()) return kDecimalKey;
  // The other of "." and "," groups digits ("1,234.5"), as spaces do.
  if (c == '.' || c == ',' || !Printable(static_cast<unsigned char>(c))) return std::nullopt;
  const std::optional<std::size_t> row = FindKeyByTyped(c);
  // A printable character that types a clear key is refused too, so a stray letter cannot wipe
  // what the paste has entered so far.
  if (!row || kKeypad[*row].kind == KeyKind::Clear) return std::nullopt;
  return KeyCommandOf(*row);
}

void Face::RunPaste() {
  // What a user could type on the keypad reaches the calculator, through its
  // keys, and everything else is skipped, clear keys too (Escape and Delete
  // are keys, not text). The separator in force is the decimal key, the
  // other of "." and "," a digit group's mark; ×, ÷ and − are the operators
  // they look like. A paste is one action: the keys run without a clip
  // each; the last key pressed sounds, once, then the display is shown once.
  // A key that fails ends the paste, after its sound and the display.
  // One that ends with equals hands its result to the screen reader, as the
  // key does.
  const std::string text = view_.ClipboardText();
  std::optional<Command> last;
  bool changed = false;
  std::exception_ptr failure;
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Command> key = PastedKey(text, at);
    if (!key) continue;
    // Set before the key runs, so that a key that fails is the one that sounds.
    last = key;
    try {
      OperateKey(last->Key(), calculator_);
      changed = true;
    } catch (...) {
      // Held rather than thrown on, so the sound and the display come before the error box.
      failure = std::current_exception();
      break;
    }
  }
  // Nothing in the text was a key: no sound, and the display and its news stay as they are.
  if (!last) return;
  if (readingResults_) {
    ReadOut(*last, failure != nullptr);
  } else if (const ClipId clip = ClipOfKey(*last); clip != kNoClip) {
    view_.PlayClip(clip);
  }
  // False only when the first key failed. If a later one fails, the keys before it have changed
  // the registers and the display must show that.
  if (changed) ShowDisplay();
  // Leaves before Tell, so a failed equals is not announced as a result. "1 2+3=" without a
  // failure runs five keys besides the skipped space, makes one sound, shows the display once and
  // announces once.
  if (failure) std::rethrow_exception(failure);
  if (last->Key().kind == KeyKind::Equals) Tell(Shown(registers().DisplayText));
}

void Face::RunCommand(Command command) {
  switch (command.kind) {
    case CommandKind::Key:
    // Both kinds run alike; ClipOfKey tells them apart and gives a keyboard key no clip.
    case CommandKind::KeyboardKey:
      RunKey(command);
      break;
    case CommandKind::ReadDisplay:
      ReadDisplay();
      break;
    case CommandKind::ReviewPending:
      ReviewPending();
      break;
    case CommandKind::ToggleReading:
      readingResults_ = !readingResults_;
      break;
    case CommandKind::ChoosePace:
      pace_ = command.pace;
      break;
    case CommandKind::ChooseNumbers:
      numbers_ = command.numbers;
      break;
    case CommandKind::ChooseVoice:
      voice_ = command.voice;
      break;
    case CommandKind::Greeting:
      view_.PlayClip(KeyClipOf(kGreetingClip));
      break;
    case CommandKind::Exit:
      view_.Close();
      break;
    case CommandKind::Copy:
      // The bare display text: an empty display is copied as empty, not as the word a screen
      // reader hears.
      view_.SetClipboardText(registers().DisplayText);
      break;
    case CommandKind::Paste:
      RunPaste();
      break;
    case CommandKind::None:
      break;
  }
}

// Nothing is undone when a command fails: what its earlier steps changed stays. The catch takes
// any type, so an error in a command does not reach the front end's event code.
bool Face::Execute(Command command) {
  try {
    RunCommand(command);
    return true;
  } catch (...) {
    view_.ShowErrorBox(ErrorBoxTextOf(std::current_exception()));
    return false;
  }
}

void Face::PointerDown(Point p, bool doubleClick) {
  const std::optional<std::size_t> control = ControlAt(p);
  if (control && kStoredOrder[*control].picture) {
    // From here the platform follows the button, so a press still held is let go first and cannot
    // turn into a click later.
    clicks_.Cancel();
    view_.BeginWindowMove(p);
    return;
  }
  clicks_.Press(control, doubleClick);
}

void Face::PointerUp(Point p) {
  const std::optional<std::size_t> pressed = clicks_.Captured();
  if (!pressed) return;
  // The release is tested against the pressed control's own box, not against whatever is topmost
  // there: pressing one key and letting go over another clicks neither.
  if (const auto clicked = clicks_.Release(bounds_[*pressed].Contains(p))) Press(*clicked);
}

void Face::Press(std::size_t control) {
  // The index may come from a screen reader, so it is checked before the table is read; a null
  // handler means there is nothing to press.
  if (control < kClickHandlers.size() && kClickHandlers[control]) (this->*kClickHandlers[control])();
}

void Face::FocusOn(std::size_t control) {
  // Asking for the focus where it already is returns early and so keeps the news. A real move
  // drops it.
  if (control == focus_ || !InReadingOrder(control)) return;
  focus_ = control;
  newsOn_.reset();
  view_.ShowFocus(focus_);
}

void Face::OpenMenu(std::optional<Point> screen) {
  // The menu takes the pointer, so a press still held must not end as a click once it closes.
  PointerCancel();
  MenuChecks checks{};
  checks[MenuIndex("ReadResults1")] = readingResults_;
  // Checks are worked out afresh at each opening from the settings in force, so the menu agrees
  // with settings made by the command line or the setters too.
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const Command& item = kMenu[i].command;
    if (item.kind == CommandKind::ChoosePace) checks[i] = item.pace == pace_;
    if (item.kind == CommandKind::ChooseNumbers) checks[i] = item.numbers == numbers_;
    if (item.kind == CommandKind::ChooseVoice) checks[i] = item.voice == voice_;
  }
  const std::optional<std::size_t> chosen = view_.OpenMenu(screen, bounds_[focus_], checks);
  // The menu has closed: the item's handler runs after it.
  if (chosen && *chosen < kMenuHandlers.size() && kMenuHandlers[*chosen]) (this->*kMenuHandlers[*chosen])();
}

// True means the key was used, even if its command ended in the error box; false leaves it to the
// front end. Each combination is exact: Ctrl+Shift+C is neither controlOnly nor shiftOnly and
// copies nothing.
bool Face::KeyNamed(NamedKey key, Modifiers modifiers) {
  const bool plain = !modifiers.shift && !modifiers.control && !modifiers.alt;
  const bool controlOnly = modifiers.control && !modifiers.shift && !modifiers.alt;
  const bool shiftOnly = modifiers.shift && !modifiers.control && !modifiers.alt;
  switch (key) {
    // Enter, Escape and Delete look at no modifiers, so Shift+Enter is equals as well.
    case NamedKey::Enter:
      Execute(KeyCommandOf(*FindKeyByTyped(kTypedEnter)));
      return true;
    case NamedKey::Escape:
    case NamedKey::Delete:
      Execute(KeyCommandOf(*FindKeyByTyped(key == NamedKey::Escape ? kTypedEscape : kTypedDelete)));
      return true;
    case NamedKey::Backspace:
      if (!plain) return false;
      Execute(kBackspaceKey);
      return true;
    case NamedKey::Tab:
      // Shift is let through because it gives the direction.
      if (modifiers.control || modifiers.alt) return false;
      FocusOn(NextInReadingOrder(focus_, modifiers.shift));
      return true;
    case NamedKey::Space:
      // On the display it types nothing, and goes on to the window.
      if (!plain || !kClickHandlers[focus_]) return false;
      Press(focus_);
      return true;
    case NamedKey::Menu:
      if (!plain) return false;
      OpenMenu(std::nullopt);
      return true;
    case NamedKey::F10:
      if (!shiftOnly) return false;
      OpenMenu(std::nullopt);
      return true;
    case NamedKey::C:
      if (!controlOnly) return false;
      Execute(kCopy);
      return true;
    case NamedKey::V:
      if (!controlOnly) return false;
      Execute(kPaste);
      return true;
    case NamedKey::Insert:
      // Past this line exactly one of the two holds, so not controlOnly means Shift+Insert.
      if (!controlOnly && !shiftOnly) return false;
      Execute(controlOnly ? kCopy : kPaste);
      return true;
  }
  return false;
}

bool Face::CharacterTyped(char32_t c, Modifiers modifiers) {
  // Shift is not refused, since it is part of typing characters such as "+" on many keyboards.
  if (modifiers.control || modifiers.alt || !Printable(c)) return false;
  // Settled before the keypad is searched, so these letters cannot type a key.
  if (c == U'r' || c == U'R' || c == U'p' || c == U'P') {
    Execute(c == U'r' || c == U'R' ? kReadDisplay : kReviewPending);
    return true;
  }
  if (c == U'.' || c == U',') {
    // Either, and the keypad's: the separator in force.
    Execute(kDecimalKey);
    return true;
  }
  const std::optional<std::size_t> row = FindKeyByTyped(static_cast<char>(c));
  if (!row) return false;
  Execute(KeyCommandOf(*row));
  return true;
}

std::string Face::ScreenReaderName(std::size_t control) const {
  // The display is a label too, so it must be caught before the label branch, which would give its
  // stored caption instead of what it shows.
  if (control == kDisplay) return DisplayName(registers().DisplayText, language_);
  const StoredControl& stored = kStoredOrder.at(control);
  if (stored.kind == ControlKind::Label) return std::string(stored.label.caption);
  return std::string(Translated(NameOf(control), language_));
}

std::string_view Face::MenuItemName(std::size_t item) const {
  const MenuItem& menuItem = kMenu.at(item);
  if (menuItem.spokenName.empty()) return {};
  return Translated({kFaceContext, menuItem.spokenName.data()}, language_);
}

std::string_view Face::MenuName() const { return Translated({kFaceContext, kMenuName}, language_); }

std::string_view Face::PressActionName() const { return Translated(kPressAction, language_); }

void Face::FormCreate() {}
// Each handler finds its command under its own control's name and hands it to Execute. The
// compile-time check sees whether a control has a handler, not which name the handler uses, so a
// new one must repeat the name of its row in kHandlers.
void Face::Image2Click() { Execute(CommandAt("Image2")); }
void Face::Image4Click() { Execute(CommandAt("Image4")); }
void Face::Image5Click() { Execute(CommandAt("Image5")); }
void Face::Image6Click() { Execute(CommandAt("Image6")); }
void Face::Image27Click() { Execute(CommandAt("Image27")); }
void Face::Image28Click() { Execute(CommandAt("Image28")); }
void Face::Image29Click() { Execute(CommandAt("Image29")); }
void Face::Image30Click() { Execute(CommandAt("Image30")); }
void Face::Image31Click() { Execute(CommandAt("Image31")); }
void Face::Image32Click() { Execute(CommandAt("Image32")); }
void Face::Image33Click() { Execute(CommandAt("Image33")); }
void Face::Image34Click() { Execute(CommandAt("Image34")); }
void Face::Image35Click() { Execute(CommandAt("Image35")); }
void Face::Image36Click() { Execute(CommandAt("Image36")); }
void Face::Image37Click() { Execute(CommandAt("Image37")); }
void Face::Image38Click() { Execute(CommandAt("Image38")); }
void Face::Image1Click() { Execute(CommandAt("Image1")); }
void Face::Image19Click() { Execute(CommandAt("Image19")); }
// Menu items work the same way, with the command taken from kMenu by name, so reordering the menu
// does not change what an item does.
void Face::About1Click() { Execute(kMenu[MenuIndex("About1")].command); }
void Face::Close1Click() { Execute(kMenu[MenuIndex("Close1")].command); }
void Face::ReadResults1Click() { Execute(kMenu[MenuIndex("ReadResults1")].command); }
void Face::ReadNormal1Click() { Execute(kMenu[MenuIndex("ReadNormal1")].command); }
void Face::ReadFast1Click() { Execute(kMenu[MenuIndex("ReadFast1")].command); }
void Face::ReadFastest1Click() { Execute(kMenu[MenuIndex("ReadFastest1")].command); }
void Face::ReadNumbers1Click() { Execute(kMenu[MenuIndex("ReadNumbers1")].command); }
void Face::ReadDigits1Click() { Execute(kMenu[MenuIndex("ReadDigits1")].command); }
void Face::VoiceArabic1Click() { Execute(kMenu[MenuIndex("VoiceArabic1")].command); }
void Face::VoiceEnglish1Click() { Execute(kMenu[MenuIndex("VoiceEnglish1")].command); }

}  // namespace nimbrel::face

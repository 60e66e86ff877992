/*
 * Carries the user's input to the calculator and its results back to the view. Clicks, menu
 * choices, named keys and typed characters become a Command for Execute, which catches whatever
 * the command throws; Paste operates the keys itself and does its own catching. The registers hold
 * the display text. Whenever that text is shown it is measured again and the new rectangle kept in
 * bounds_, which hit testing reads, so the two must change together.
 */
#include "face/face.h"

#include <functional>
#include <utility>

#include "engine/errors.h"
#include "engine/keypad.h"
#include "face/rules.h"

namespace nimbrel::face {

namespace {

// The key road's two window steps, carried out by the view.
class KeySteps final : public KeyFace {
 public:
  KeySteps(FaceView& view, std::function<void()> showDisplay) : view_(view), showDisplay_(std::move(showDisplay)) {}
  void PlayClip(ClipId clip) override { view_.PlayClip(clip); }
  // The text passed in is not used: the callback reads the registers itself, and also measures the
  // label again and updates its bounds.
  void ShowDisplay(const std::string&) override { showDisplay_(); }

 private:
  FaceView& view_;
  std::function<void()> showDisplay_;
};

// Space is excluded along with the control characters, so it types no key and a paste skips it.
bool Printable(char32_t c) { return c > U' ' && c < 0x7F; }

}  // namespace

std::vector<ClipId> ReadoutOf(std::string_view display) {
  std::vector<ClipId> clips;
  for (const char c : display) {
    if (c >= '1' && c <= '9') {
      // Clips 1 to 9 carry the number of their digit, so '7' gives clip 7; zero does not follow
      // this and takes its clip from its keypad row.
      clips.push_back(c - '0');
    } else if (c == '0') {
      clips.push_back(FindKeyByLegend('0')->clip);
    } else if (c == '-') {
      clips.push_back(kMinusSignClip);
    } else if (c == 'E') {
      clips.push_back(kExponentClip);
    } else {
      // The separator, whichever it was when the text was written.
      clips.push_back(kSeparatorClip);
    }
  }
  return clips;
}

std::string ErrorBoxTextOf(const std::exception_ptr& error) {
  try {
    // An exception_ptr cannot be looked into directly, so the error is thrown again here to be
    // sorted by type.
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

Face::Face(FaceView& view, bool rightToLeftLocale) : view_(view), rightToLeft_(rightToLeftLocale) {
  for (std::size_t i = 0; i < kStoredOrder.size(); ++i) {
    const StoredControl& control = kStoredOrder[i];
    bounds_[i] = control.bounds;
    if (control.kind != ControlKind::Label) continue;
    // The display has no stored caption; its first text comes from calculator_, a member already
    // constructed when this body runs.
    const std::string_view caption = i == kDisplay ? std::string_view(registers().DisplayText) : control.label.caption;
    bounds_[i] = LabelBounds(i, view_.MeasureText(i, MeasuredText(caption)), rightToLeft_);
    view_.ShowLabel(i, caption, bounds_[i]);
  }
}

std::optional<std::size_t> Face::ControlAt(Point p) const {
  // Later controls lie on top, so the search runs from the end; testing before the decrement lets
  // the unsigned index reach 0 and stop. Control 0 is the picture, which fills the face, so a
  // point on bare face gives 0 rather than nothing.
  for (std::size_t i = kStoredOrder.size(); i-- > 0;) {
    if (bounds_[i].Contains(p)) return i;
  }
  return std::nullopt;
}

void Face::ShowDisplay() {
  const std::string& shown = registers().DisplayText;
  bounds_[kDisplay] = LabelBounds(kDisplay, view_.MeasureText(kDisplay, MeasuredText(shown)), rightToLeft_);
  view_.ShowLabel(kDisplay, shown, bounds_[kDisplay]);
}

void Face::RunCommand(Command command) {
  switch (command.kind) {
    case CommandKind::Key: {
      KeySteps steps(view_, [this] { ShowDisplay(); });
      // If the key fails, PressKey throws past the reading below, and Execute adds the error word
      // instead.
      PressKey(command.Key(), calculator_, steps);
      // The result follows the equals key's clip: the sequence starts that
      // clip again, a moment after it began, with the words after it.
      if (readingResults_ && command.Key().kind == KeyKind::Equals) Sound(command.Key(), false);
      break;
    }
    case CommandKind::ReadDisplay:
      if (!calculator_.registers().DisplayText.empty()) view_.PlayClips(ReadoutOf(calculator_.registers().DisplayText));
      break;
    case CommandKind::ToggleReading:
      readingResults_ = !readingResults_;
      break;
    case CommandKind::Greeting:
      view_.PlayClip(kGreetingClip);
      break;
    case CommandKind::Exit:
      view_.Close();
      break;
    case CommandKind::None:
      break;
  }
}

bool Face::Execute(Command command) {
  try {
    RunCommand(command);
    return true;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // The sound is started before the box, because ShowErrorBox returns only once the user has
    // closed it.
    if (command.kind == CommandKind::Key && readingResults_) Sound(command.Key(), true);
    view_.ShowErrorBox(ErrorBoxTextOf(error));
    return false;
  }
}

// Gathers the key's clip and what follows it into one list, because a newly started sound cuts the
// one playing. With reading on, equals and a display of "12" give the key's clip, then 1, then 2;
// with reading off, a failed key sounds the same as one that worked.
void Face::Sound(const KeyRow& key, bool failed) {
  std::vector<ClipId> clips;
  if (key.clip != kNoClip) clips.push_back(key.clip);
  if (readingResults_ && failed) {
    clips.push_back(kErrorClip);
  } else if (readingResults_ && key.kind == KeyKind::Equals) {
    const std::vector<ClipId> readout = ReadoutOf(calculator_.registers().DisplayText);
    clips.insert(clips.end(), readout.begin(), readout.end());
  }
  if (clips.size() > 1) {
    view_.PlayClips(clips);
  } else if (!clips.empty()) {
    view_.PlayClip(clips.front());
  }
}

void Face::PointerDown(Point p, bool doubleClick) { clicks_.Press(ControlAt(p), doubleClick); }

void Face::PointerUp(Point p) {
  // The capture is read first because Release clears it. The point is tested against the pressed
  // control's own rectangle, not against whichever control is topmost there.
  const std::optional<std::size_t> pressed = clicks_.Captured();
  if (!pressed) return;
  if (const auto clicked = clicks_.Release(bounds_[*pressed].Contains(p))) Execute(kStoredOrder[*clicked].command);
}

void Face::OpenMenu(std::optional<Point> screen) {
  // A press still held is dropped, so a left release arriving after the menu closes fires no
  // click.
  clicks_.Cancel();
  MenuChecks checks{};
  checks[MenuIndex("ReadResults1")] = readingResults_;
  // Separators carry the None command, so running one would do nothing.
  const std::optional<std::size_t> chosen = view_.OpenMenu(screen, checks);
  // The menu has closed: the item's command runs after it.
  if (chosen && *chosen < kMenu.size()) Execute(kMenu[*chosen].command);
}

bool Face::KeyNamed(NamedKey key, Modifiers modifiers) {
  const bool plain = !modifiers.shift && !modifiers.control && !modifiers.alt;
  const bool controlOnly = modifiers.control && !modifiers.shift && !modifiers.alt;
  const bool shiftOnly = modifiers.shift && !modifiers.control && !modifiers.alt;
  // Enter, Escape and Delete act whatever the modifiers, so Shift+Enter is still equals; the other
  // keys need their exact combination and otherwise return false.
  switch (key) {
    case NamedKey::Enter:
      Execute(KeyCommandOf(*FindKeyByTyped(kTypedEnter)));
      return true;
    case NamedKey::Escape:
    case NamedKey::Delete: {
      Execute(KeyCommandOf(*FindKeyByTyped(key == NamedKey::Escape ? kTypedEscape : kTypedDelete)));
      return true;
    }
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
      view_.SetClipboardText(CopyText());
      return true;
    case NamedKey::V:
      if (!controlOnly) return false;
      Paste(view_.ClipboardText());
      return true;
    case NamedKey::Insert:
      if (controlOnly) {
        view_.SetClipboardText(CopyText());
        return true;
      }
      if (shiftOnly) {
        Paste(view_.ClipboardText());
        return true;
      }
      return false;
  }
  return false;
}

bool Face::CharacterTyped(char32_t c, Modifiers modifiers) {
  if (modifiers.control || modifiers.alt || !Printable(c)) return false;
  if (c == U'r' || c == U'R') {
    Execute(kReadDisplay);
    return true;
  }
  // Only codes 0x21 to 0x7E get this far, so the narrowing to char loses nothing.
  const KeyRow* key = FindKeyByTyped(static_cast<char>(c));
  if (!key) return false;
  Execute(KeyCommandOf(*key));
  return true;
}

void Face::Paste(std::string_view text) {
  // last is the latest key tried, even if it failed, while changed records that at least one key
  // completed. For "1 2" the space is skipped, both digits run, and last ends on the row of 2.
  const KeyRow* last = nullptr;
  bool changed = false;
  std::exception_ptr failure;
  // Bytes of a UTF-8 character beyond ASCII are never printable ASCII.
  for (const char c : text) {
    if (!Printable(static_cast<unsigned char>(c))) continue;
    const KeyRow* key = FindKeyByTyped(c);
    if (!key || key->kind == KeyKind::Clear) continue;
    last = key;
    try {
      // OperateKey is given no KeyFace, so the keys run without a clip or a display step each.
      OperateKey(*key, calculator_);
      changed = true;
    } catch (...) {
      failure = std::current_exception();
      // The keys that ran before the failing one keep their effect; the rest of the text is
      // dropped.
      break;
    }
  }
  if (!last) return;
  // Sound reads the registers rather than the label, so it can come before ShowDisplay.
  Sound(*last, failure != nullptr);
  if (changed) ShowDisplay();
  if (failure) view_.ShowErrorBox(ErrorBoxTextOf(failure));
}

}  // namespace nimbrel::face

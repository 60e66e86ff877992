// After each event the soak holds the program against its model of the
// registers (model.h): it reads the display back through the clipboard, as a
// user would paste it elsewhere. A display that the model did not expect, a
// box that should not be there or that did not come, are faults. Where the
// model cannot tell (a result it cannot reproduce, a click that may count as
// a double click) it keeps every possibility and reads.

#include "bench/soak/soak.h"

#include <cstring>
#include <optional>
#include <string>

namespace soak {

// After an event: waits for a box the model expects, reads the display when
// the model asks for it (or by chance), and holds what it found against the
// model.
void Soak::Observe(bool wantRead, bool copyEvent, KeySym copyKey) {
  if (!app_) return;
  const std::string expected = model_.Describe();
  bool read = wantRead || copyEvent || model_.NeedsRead();
  bool boxSeen = false, boxKnown = false;
  if (model_.AnyBox()) {
    boxSeen = WaitBox(model_.AllBox() ? 8000 : 1000);
    // Only a read tells that no box came.
    if (boxSeen || model_.AllBox()) boxKnown = true;
    if (!boxSeen) read = true;
  }
  std::optional<std::string> shown;
  if (read && !boxSeen && app_) {
    const Reading got = copyEvent ? Read(copyKey, true, false) : Read();
    if (got.what == Reading::Box) {
      boxSeen = boxKnown = true;
    } else if (got.what == Reading::Text) {
      boxKnown = true;
      shown = got.text;
    }
  }
  if (!app_) return;
  if (boxKnown && !model_.SawBox(boxSeen)) {
    ++wrongBoxes_;
    Note(boxSeen ? "an error box came after " + current_ + "; the model expected " + expected
                 : "no error box came after " + current_ + "; the model expected " + expected);
  }
  if (boxSeen) {
    ++boxesExpected_;
    AnswerBoxes();
    if (read && app_) {
      const Reading got = Read();
      if (got.what == Reading::Text) shown = got.text;
    }
  }
  if (shown) {
    const std::string before = model_.Describe();
    if (!model_.Read(*shown)) {
      ++wrongDisplays_;
      Note("the display shows \"" + *shown + "\" after " + current_ + "; the model expected " + before);
    }
  }
  for (const soak::Calc& c : model_.Candidates())
    if (c.displayKnown) Remember(c.display);
  if (!o_.probe.empty()) FollowProbe(shown.has_value());
}

// Reads the display as a user would: takes the clipboard, copies (Ctrl+C,
// or the key given) and asks for what the program put there. The program has
// handled every event sent before once it has taken the clipboard; a box up
// takes the copy itself, and its text is no display.
Reading Soak::Read(KeySym key, bool control, bool shift) {
  ++reads_;
  Reading out;
  PointerIntoWindow();
  Pump();
  const long claims = clipboard_.Claims();
  Type(key, shift, control);
  const auto start = Clock::now();
  Clock::time_point boxSince{};
  bool boxUp = false;
  while (MsSince(start) < 10000 && clipboard_.Claims() == claims) {
    Pump();
    Scan();
    Reap();
    if (!app_) return out;
    if (!boxes_.empty() && !boxUp) boxUp = true, boxSince = Clock::now();
    if (boxUp && MsSince(boxSince) > 1500) break;
    SleepMs(1);
  }
  if (clipboard_.Claims() == claims) {
    if (!boxes_.empty()) {
      out.what = Reading::Box;
      return out;
    }
    // An empty display: there is nothing to copy.
    bool empty = false;
    for (const soak::Calc& c : model_.Candidates()) empty |= c.displayKnown && c.display.empty();
    if (empty) {
      out.what = Reading::Text;
      return out;
    }
    ++readsFailed_;
    Note("a copy (" + std::string(XKeysymToString(key)) + ") after " + current_ +
         " did not reach the clipboard within 10 s");
    return out;
  }
  std::string text;
  if (!FetchClipboard(text)) {
    if (!app_ || exitExpected_) return out;
    ++readsFailed_;
    Note("the program's clipboard could not be read (" + clipboard_.Problem() + ") after " + current_);
    return out;
  }
  programOwns_ = true;
  programText_ = text;
  if (!DisplayLike(text)) {
    Pump();
    Scan();
    if (!boxes_.empty()) {
      out.what = Reading::Box;
      return out;
    }
  }
  out.what = Reading::Text;
  out.text = text;
  return out;
}

// Asks the clipboard's owner for its text, for 10 s. Wine's bridge now and
// then leaves a request unanswered, or refuses it while the clipboard is open
// a moment: there it is asked again every 2 s (after a refusal, 50 ms later),
// as a user pastes again; the summary counts those.
bool Soak::FetchClipboard(std::string& text) {
  const int askMs = o_.windows ? 2000 : 10000;
  const auto start = Clock::now();
  for (int ask = 0; MsSince(start) < 10000; ++ask) {
    if (ask > 0) ++fetchesAgain_;
    clipboard_.Ask();
    const auto asked = Clock::now();
    while (!clipboard_.Answered() && MsSince(asked) < askMs && MsSince(start) < 10000) {
      Pump();
      Reap();
      if (!app_) return false;
      SleepMs(1);
    }
    if (clipboard_.Fetched()) {
      text = *clipboard_.Fetched();
      return true;
    }
    if (!o_.windows) break;
    if (clipboard_.Answered()) SleepMs(50);
  }
  return false;
}

bool Soak::DisplayLike(const std::string& text) {
  if (text.size() > soak::kDisplayLimit) return false;
  for (const char c : text)
    if (!std::strchr("0123456789-E.,", c)) return false;
  return true;
}

}  // namespace soak

#pragma once
// The soak's own side of the clipboard. Before a paste it takes the
// clipboard with the kind of contents that paste meets and answers the
// program's requests as any owner would (TARGETS, UTF-8 and the other text
// types, or an image), or hands it to an owner on a connection of its own
// that goes when asked, or leaves it with no owner at all. It also asks
// whoever owns it for its text, and counts the times another client took it:
// the program's copy, which tells the soak that every event sent before it
// was handled.

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace soak {

// The kinds of clipboard a paste meets.
enum class Clip { NoOwner, Empty, Expression, Long, Unicode, Controls, Image, Vanishing, OwnCopy, Count };
inline const char* Name(Clip clip) {
  static const char* const names[] = {"none",     "empty", "expression", "long",     "unicode",
                                      "controls", "image", "vanishing",  "own-copy", "?"};
  return names[static_cast<int>(clip)];
}

class ClipboardOwner {
 public:
  explicit ClipboardOwner(Display* dpy);

  // Takes the clipboard with `text`, or with what `kind` stands for.
  void Own(Clip kind, std::string text);
  // An event of the soak's connection: the clipboard's own are handled
  // here, the rest pass untouched.
  void Handle(const XEvent& event);
  // The owner that vanishes: asked for its text, it goes without an answer.
  void PumpVanishing();
  // Asks the clipboard's owner for its text; Handle takes the answer in.
  void Ask();

  bool Answered() const { return fetchDone_; }
  const std::optional<std::string>& Fetched() const { return fetched_; }
  const std::string& Problem() const { return fetchProblem_; }
  long Claims() const { return claims_; }
  long Served() const { return served_; }
  bool Vanished() const { return vanishing_ == nullptr; }

 private:
  void ServeRequest(const XSelectionRequestEvent& request);
  void CloseVanishing();

  Display* dpy_;
  Atom clipboard_, utf8_, targets_, text_, png_, plain_, readProp_, incr_;
  Window clipWin_ = 0;
  Display* vanishing_ = nullptr;  // an owner that goes when asked
  Window vanishingWin_ = 0;
  bool owned_ = false;  // the soak owns the clipboard
  Clip ownedKind_ = Clip::NoOwner;
  std::string ownedText_;
  bool cleared_ = false;  // the soak lost the clipboard since it took it
  int fixesEvent_ = 0;
  long claims_ = 0;  // the clipboard taken by another client
  long served_ = 0;  // requests the soak answered as the clipboard's owner
  std::optional<std::string> fetched_;
  bool fetchDone_ = false;
  std::string fetchProblem_;  // why the last fetch brought no text
};

}  // namespace soak

#pragma once
// The box that tells the user a key operation failed: the error's message with
// its final full stop, captioned with the application's title, one OK button
// and the error icon. The program's other windows take no input while it is
// open; afterwards the window goes on with the registers as the failed key
// left them.

#include <string>

class QWidget;

namespace nimbrel {

class ErrorBox {
 public:
  // The box belongs to `owner`, the calculator's window, which outlives it.
  explicit ErrorBox(QWidget* owner) : owner_(owner) {}
  ErrorBox(const ErrorBox&) = delete;
  ErrorBox& operator=(const ErrorBox&) = delete;

  // Shows `text` (the face's box text, face::ErrorBoxTextOf). Returns when the
  // user has closed the box. Releases any mouse capture first.
  void Show(const std::string& text) noexcept;

 private:
  class Box;  // a message box that can give back its platform window
  QWidget* owner_;
  // Made at the first error, a child of owner_, and shown again for each
  // error after it: the style makes a box's icons anew for every new box, and
  // the application's pixmap cache keeps a key for each icon it ever drew, so
  // a box made for each error would grow the program all day.
  Box* box_ = nullptr;
};

}  // namespace nimbrel

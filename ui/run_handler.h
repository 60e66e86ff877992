#pragma once
// The one boundary between Qt's event dispatch and the calculator's handlers.
// A key operation reports a failure by throwing; the throw must end its
// handler and reach the error box, and must never unwind through Qt.

#include <functional>

namespace nimbrel {

// Runs a handler; an error escaping it is shown with ShowErrorBox, after which
// the program goes on. Returns whether the handler ran to its end.
bool RunHandler(const std::function<void()>& handler) noexcept;

}  // namespace nimbrel

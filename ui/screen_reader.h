#pragma once
// Whether a screen reader runs on the desktop, as the accessibility bus
// reports it (org.a11y.Status, ScreenReaderEnabled): a user who hears the
// desktop wants the calculator to read its results too.

#include <functional>

class QObject;

namespace nimbrel {

// Asks the session bus without waiting for it; calls `then` on this thread
// if a screen reader runs, and never when it does not, when there is no bus,
// or once `context` is gone.
void WhenScreenReaderRuns(QObject* context, std::function<void()> then);

}  // namespace nimbrel

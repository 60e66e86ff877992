#pragma once
// The program's start-up tuning, in one step: what main does beyond making the
// window and showing it, so that the face appears sooner and the program then
// idles in less memory, and stays there through a long day. Each part stays
// for the gain that bench/ui/startup_bench.sh (or for the long day, the soak)
// shows for it, noted beside it in start_up.cpp.
// Parts that showed none were taken out: trimming the heap after the first
// frame, loading the icons only after it, making the sound player only after it.
//
// One more part lives in the window, as the captions measure themselves while
// it is made: they name their installed substitute fonts (face_fonts.h).
//
// On a desktop, Qt's accessibility bridge asks the session bus whether a
// screen reader runs before the first frame: 6.5 ms against 2 ms without a bus
// (medians of 60 runs). It stays: that is how a screen reader finds the window.

#include <thread>

namespace nimbrel {

class TForm1;

class StartUpTuning {
 public:
  // Made first in main, once the environment is settled (this starts a thread)
  // and before the application.
  StartUpTuning();
  ~StartUpTuning();
  StartUpTuning(const StartUpTuning&) = delete;
  StartUpTuning& operator=(const StartUpTuning&) = delete;

  // Before the window is made, which is the first to ask for fonts.
  void BeforeWindow();

  // Once `window` is made, before it is shown.
  void Follow(TForm1& window);

 private:
  std::thread fontConfiguration_;
};

}  // namespace nimbrel

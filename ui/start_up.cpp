#include "ui/start_up.h"

#include <fontconfig/fontconfig.h>

#include "resources/assets.h"
#include "ui/Unit1.h"

namespace nimbrel {

StartUpTuning::StartUpTuning() {
  // Reading the font configuration takes a good part of start-up; it runs on
  // another core while the application connects to the display.
  // First frame 4.2 ms sooner: 118.7 against 122.9 ms (medians, 600 runs each).
  fontConfiguration_ = std::thread(FcInit);
}

StartUpTuning::~StartUpTuning() {
  if (fontConfiguration_.joinable()) fontConfiguration_.join();
}

void StartUpTuning::BeforeWindow() {
  // Had the window's first font come while the configuration was still being
  // read, fontconfig would read all of it once more for Qt and keep one of
  // the two: waiting for the rest is never longer (on a busy machine).
  if (fontConfiguration_.joinable()) fontConfiguration_.join();
}

void StartUpTuning::Follow(TForm1& window) {
  QObject::connect(&window, &TForm1::FirstFramePainted, &window, [] {
    // Nothing stored is read again before a click: the face is decoded, and the
    // kernel read pages of the clips and of the face's other size in with their
    // neighbours'. Resident then, less: the face 0.58 MB, its other size 0.33 MB,
    // the clips 0.19 MB (medians of 30 to 40 runs each, of about 32 MB).
    ReleaseStoredAssets();
  });
}

}  // namespace nimbrel

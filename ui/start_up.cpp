#include "ui/start_up.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

#include "resources/assets.h"
#include "ui/Unit1.h"

namespace nimbrel {

StartUpTuning::StartUpTuning() {
  // glibc raises its thresholds for the heap as it goes: once a block it had
  // mapped on its own (a sound of a result, a frame) is freed, blocks up to
  // that size come from the heap, and freed memory at its top is given back
  // only past twice that. Over a day of keys the heap then held freed memory
  // in steps of 200 to 550 kB that never came back. Fixed at glibc's starting
  // values, large blocks are mapped and given back at once: a soak of 20,000
  // events grew 41 and 48 kB per 10,000 events against 198 and 255 before.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);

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

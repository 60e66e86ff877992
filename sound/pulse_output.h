#pragma once
// Plays clips through the desktop's sound server (PulseAudio, or PipeWire
// speaking its protocol). All work with the server happens on a background
// thread of libpulse's threaded main loop; Play and Stop only leave a request
// for it and wake it, so a click never waits for the server, whether it is
// slow, gone or was never there.
//
// Nothing is started before the first clip: no thread, no connection, not
// even the client library, which is opened then. Without it the program is
// silent. A lost or refused connection is dropped silently and made again on
// the next clip, so sound comes back by itself once the server does.
//
// A clip cut while it plays stays on the server a moment longer: the server
// is asked where it reads, and from a little past there the clip's frames
// are replaced by the same frames fading out, then silence.

#include <memory>

#include "sound/clip_output.h"

namespace nimbrel {

// The client library's name on the system: its stable ABI, not the
// development link.
inline constexpr char kPulseLibrary[] = "libpulse.so.0";

class PulseOutput final : public ClipOutput {
 public:
  // `library` names the client library to open; the tests name a missing one.
  explicit PulseOutput(const char* library = kPulseLibrary) noexcept;
  ~PulseOutput() override;
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  void Play(const ClipSound& sound) override;
  void Stop() override;

 private:
  class Loop;
  void Request(const ClipSound* sound);

  const char* library_;
  std::unique_ptr<Loop> loop_;  // made on the first request
};

}  // namespace nimbrel

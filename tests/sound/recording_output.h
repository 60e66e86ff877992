#pragma once
// An output for the tests and benchmarks that drive a window or a player in
// their own process: it plays nothing, and hands every sound it is given to
// the test, which sees the clips the sound was made of, in order. Without a
// listener it is simply silent.

#include <functional>
#include <utility>

#include "sound/clip_output.h"

namespace nimbrel::test {

class RecordingOutput final : public ClipOutput {
 public:
  using Listener = std::function<void(const ClipSound&)>;
  explicit RecordingOutput(Listener onPlay = {}) : onPlay_(std::move(onPlay)) {}

  void Play(const ClipSound& sound) override {
    if (onPlay_) onPlay_(sound);
  }
  void Stop() override {}

 private:
  Listener onPlay_;
};

}  // namespace nimbrel::test

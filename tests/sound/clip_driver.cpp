// Drives a real ClipPlayer from lines on standard input, for the tests and the
// benchmark that need the program's sound without its window:
//   play N    PlayClip(N); answers "played N <end, µs since boot> <took, µs>"
//   quit      answers "slowest <µs>", the longest any PlayClip took, and ends
// With --stored the embedded clips play; by default the loud stand-in clips.

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "resources/assets.h"
#include "sound/clip_player.h"
#include "sound/pulse_output.h"
#include "tests/sound/test_clips.h"

namespace {

std::int64_t Microseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  const bool stored = argc > 1 && std::string_view(argv[1]) == "--stored";
  nimbrel::ClipPlayer player(stored ? nimbrel::ClipResource : nimbrel::stand_in::TestClip,
                             std::make_unique<nimbrel::PulseOutput>());
  nimbrel::stand_in::TestClip(1);  // made before the first click is timed
  std::int64_t slowest = 0;
  std::string line;
  int number = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "play") {
      int clip;
      if (!(words >> clip)) {
        std::cerr << "clip_driver: line " << number << ": \"play\" wants a clip number\n";
        return 2;
      }
      const std::int64_t start = Microseconds();
      player.PlayClip(clip);
      const std::int64_t end = Microseconds();
      slowest = std::max(slowest, end - start);
      std::cout << "played " << clip << ' ' << end << ' ' << end - start << std::endl;
    } else if (command == "quit") {
      break;
    } else if (!command.empty()) {
      std::cerr << "clip_driver: line " << number << ": unknown command \"" << command << "\"\n";
      return 2;
    }
  }
  std::cout << "slowest " << slowest << std::endl;
  return 0;
}

// With --probe the soak follows what a screen reader was told, the lines of
// `msaa_probe watch` (which asks the Windows edition's window what it holds
// every 50 ms), and checks each display and focus against the model.

#include "bench/soak/soak.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soak {

// What a screen reader was told (msaa_probe watch: `display "TEXT" focus N`
// lines): each display must be one the model has held, each focus one it
// has had; one that is not yet may still come, and is checked again after
// the next read.
void Soak::FollowProbe(bool settled) {
  std::ifstream in(o_.probe, std::ios::binary);
  in.seekg(probeOffset_);
  std::string chunk((std::istreambuf_iterator<char>(in)), {});
  probeOffset_ += static_cast<std::streamoff>(chunk.size());
  probeTail_ += chunk;
  std::size_t start = 0, end;
  auto known = [&](const std::string& text) {
    if (std::find(shownHistory_.begin(), shownHistory_.end(), text) != shownHistory_.end()) return true;
    for (const soak::Calc& c : model_.Candidates())
      if (!c.displayKnown || c.display == text) return true;
    return false;
  };
  std::vector<std::string> pending;
  for (const std::string& text : probePending_) {
    if (known(text)) {
      ++probeChecked_;
    } else if (settled) {
      ++probeWrong_;
      Note("a screen reader was told the display shows \"" + text + "\", which it never did");
    } else {
      pending.push_back(text);
    }
  }
  probePending_ = std::move(pending);
  while ((end = probeTail_.find('\n', start)) != std::string::npos) {
    const std::string line = probeTail_.substr(start, end - start);
    start = end + 1;
    ++probeLines_;
    const std::size_t open = line.find('"'), close = line.rfind('"');
    if (line.rfind("display ", 0) != 0 || open == close) continue;
    const std::string text = line.substr(open + 1, close - open - 1);
    if (known(text)) {
      ++probeChecked_;
    } else {
      probePending_.push_back(text);
    }
    const std::size_t at = line.find(" focus ", close);
    if (at == std::string::npos) continue;
    const long id = std::atol(line.c_str() + at + 7);
    if (id <= 0) continue;
    const std::size_t index = static_cast<std::size_t>(id - 1);
    if (index != focus_ && std::find(focusHistory_.begin(), focusHistory_.end(), index) == focusHistory_.end()) {
      ++probeWrong_;
      Note("a screen reader was told the focus is on child " + std::to_string(id) + ", where it has not been", false);
    }
  }
  probeTail_.erase(0, start);
}

// A display the model has held, which a screen reader may have been told:
// the 200 held last, a display held again counting as new.
void Soak::Remember(const std::string& display) {
  const auto held = std::find(shownHistory_.begin(), shownHistory_.end(), display);
  if (held != shownHistory_.end()) shownHistory_.erase(held);
  shownHistory_.push_back(display);
  if (shownHistory_.size() > 200) shownHistory_.pop_front();
}

}  // namespace soak

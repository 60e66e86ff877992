// What the soak tells: each fault as it comes, with the events just before
// it; a line every R events; and the summary, with, per process, its events,
// how it ended, its faults and how fast its RSS grew. Sanitizer reports are
// counted from the program's stderr.

#include "bench/soak/soak.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace soak {

// A fault: printed (with the events just before it when they may have caused
// it), and kept for the summary.
void Soak::Note(const std::string& what, bool withRecent) {
  // Counts the fault in the grand total and, when a process has been started, against the latest
  // one, whose lines PrintProcesses gets in the summary. Nothing here stops the run; the caller
  // goes on.
  ++faultCount_;
  if (!lives_.empty()) ++lives_.back().faults;
  // Processes are numbered from 1 by the size of lives_, so 0 means that none has been recorded
  // yet.
  const std::string line =
      "event " + std::to_string(events_) + " (process " + std::to_string(lives_.size()) + "): " + what;
  std::fprintf(stderr, "x_soak: %s\n", line.c_str());
  if (withRecent) {
    for (const std::string& event : recent_) std::fprintf(stderr, "x_soak:   before: %s\n", event.c_str());
  }
  // Only the first 50 lines are kept, so a long bad run can't grow the list without end;
  // faultCount_ goes on counting past them.
  if (faults_.size() < 50) faults_.push_back(line);
}

// Counts the sanitizer reports the program has written since the last count.
void Soak::CountSanitizerLines() {
  // The file is opened afresh on each call and read from where the last call stopped to its
  // present end. If it can't be opened, chunk stays empty and the offset and tail are left as they
  // were.
  std::ifstream in(o_.stderrPath, std::ios::binary);
  in.seekg(stderrOffset_);
  std::string chunk((std::istreambuf_iterator<char>(in)), {});
  stderrOffset_ += static_cast<std::streamoff>(chunk.size());
  // A read may end in the middle of a line, so the text is joined to what the last call left over.
  // If one read ends in "runtime er" and the next begins with "ror:", the line is still found, and
  // counted once.
  stderrTail_ += chunk;
  std::size_t start = 0, end;
  while ((end = stderrTail_.find('\n', start)) != std::string::npos) {
    // A view into stderrTail_, so the tail must not change until the loop is done.
    const std::string_view line(stderrTail_.data() + start, end - start);
    if (line.find("ERROR: AddressSanitizer") != line.npos || line.find("runtime error:") != line.npos ||
        line.find("LeakSanitizer") != line.npos) {
      ++sanitizer_;
    }
    start = end + 1;
  }
  // Drops the whole lines and keeps the unfinished one, which isn't counted until its newline
  // arrives.
  stderrTail_.erase(0, start);
}

void Soak::Report() {
  // Comes first so that the line printed below includes the reports written up to now.
  CountSanitizerLines();
  const long rss = app_ ? RssKb(app_) : -1;
  // For bench/soak/smaps_growth.py, which tells which mappings grew.
  if (app_ && !o_.smapsDir.empty()) KeepSmaps(app_, o_.smapsDir, lives_.size(), events_);
  // The dash stays when no process is running or when Growth gives NaN, its samples past the first
  // 1000 events covering fewer than 3000.
  char growth[64] = "-";
  if (app_) {
    const Lifetime& life = lives_.back();
    const double g = life.Growth(1000, 3000);
    if (!std::isnan(g)) std::snprintf(growth, sizeof growth, "%.0f", g);
  }
  std::printf(
      "events %ld reads %ld boxes %ld exits %ld crashes %ld hangs %ld faults %ld sanitizer %ld rss_kb %ld "
      "growth_kb_per_10k %s (process %zu, %ld events old) server_kills %ld streams_max %ld elapsed_s %.0f\n",
      events_, reads_, boxesSeen_, exits_, crashes_, hangs_, faultCount_, sanitizer_, rss, growth, lives_.size(),
      app_ ? events_ - lives_.back().startEvent : 0, kills_, streamsMaxSinceReport_, MsSince(started_) / 1000);
  // Stdout is buffered in blocks when it goes to a file or a pipe; the flush lets progress be
  // followed while the soak runs.
  std::fflush(stdout);
  // Each report gives the most streams since the one before; streamsMax_ is a separate figure,
  // which the summary prints.
  streamsMaxSinceReport_ = 0;
}

void Soak::Summary() {
  CountSanitizerLines();
  const double seconds = MsSince(started_) / 1000;
  std::printf("\nsummary\n");
  std::printf("  events %ld in %.0f s (%.1f ms each), seed %llu\n", events_, seconds, seconds * 1000 / events_,
              static_cast<unsigned long long>(o_.seed));
  // The order must match the indices of kinds_, and the 11 in the loop below the number of names.
  static const char* const kinds[] = {"click",  "double", "slide", "right", "right-double", "menu-key",
                                      "middle", "wheel",  "typed", "paste", "copy"};
  std::printf("  events by kind:");
  for (int i = 0; i < 11; ++i) std::printf(" %s %ld", kinds[i], kinds_[i]);
  std::printf("\n  pastes by clipboard:");
  for (int i = 0; i < static_cast<int>(Clip::Count); ++i)
    std::printf(" %s %ld", Name(static_cast<Clip>(i)), pastes_[i]);
  std::printf("\n  display reads %ld (failed %ld, asked again %ld), wrong displays %ld, wrong boxes %ld, forks %ld\n",
              reads_, readsFailed_, fetchesAgain_, wrongDisplays_, wrongBoxes_, forks_);
  std::printf("  error boxes %ld (expected and answered %ld, answered %ld, stuck %ld)\n", boxesSeen_, boxesExpected_,
              boxesAnswered_, boxesStuck_);
  std::printf("  menus opened %ld, missing %ld, stuck %ld; chosen:", menusSeen_, menusMissing_, menusStuck_);
  for (int item = 0; item < kMenuItems; ++item) {
    // The name is a string_view, which need not end in a null, hence the length passed to %.*s.
    const std::string_view name = MenuItemAt(item).spokenName;
    std::printf("%s %.*s %ld", item == 0 ? "" : ",", static_cast<int>(name.size()), name.data(), menuChoices_[item]);
  }
  // Escape and a click outside have their own slots in menuChoices_, beside those of the items.
  std::printf(", escape %ld, outside %ld\n", menuChoices_[kMenuEscape], menuChoices_[kMenuOutside]);
  std::printf("  window moves by a slide on the picture %ld\n", windowMoves_);
  std::printf("  exits %ld (unexpected %ld, exit ignored %ld), crashes %ld, hangs %ld, start failures %ld\n", exits_,
              unexpectedExits_, exitsIgnored_, crashes_, hangs_, startFailures_);
  if (!o_.probe.empty()) {
    std::printf("  screen reader's view: %ld lines, %ld displays checked, %ld wrong\n", probeLines_, probeChecked_,
                probeWrong_);
  }
  std::printf("  faults %ld\n", faultCount_);
  std::printf("  sanitizer reports %ld (in %s)\n", sanitizer_, o_.stderrPath.c_str());
  if (!o_.server.empty()) {
    std::printf(
        "  sound server: killed %ld times, started %ld times, ended by itself %ld times, "
        "slowest start to accepting %.0f ms\n",
        kills_, serverStarts_, serverDeaths_, slowestReadyMs_);
    std::printf("  the program's playback streams, counted %ld times: at most %ld, more than one %ld times\n",
                streamSamples_, streamsMax_, streamsOver1_);
  }
  // The count of events serves as the end of a process that is still running.
  PrintProcesses(lives_, events_);
  if (!faults_.empty()) {
    std::printf("  faults:\n");
    for (const std::string& fault : faults_) std::printf("    %s\n", fault.c_str());
  }
  std::fflush(stdout);
}

}  // namespace soak

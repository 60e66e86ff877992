#pragma once
// What the program's memory did in each of its runs: its resident size,
// sampled as the events go (all of it and its anonymous part), fitted to a
// growth per 10,000 events, and copies of its /proc/PID/smaps for
// bench/soak/smaps_growth.py, which tells which mappings grew.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace soak {

// One run of the program, from start to end.
struct Lifetime {
  long startEvent = 0, endEvent = -1;
  std::string end;  // how it ended
  // One sample of the program's resident memory, in kB, taken once `events`
  // events were sent: all of it, and its anonymous part (heaps and stacks, as
  // against pages of mapped files).
  struct Resident {
    long events, all, anonymous;
  };
  std::vector<Resident> rss;
  long faults = 0, hangs = 0;

  // Samples the resident size of `pid` once `events` events were sent.
  void Sample(pid_t pid, long events);

  // Least-squares growth in kB per 10,000 events, past the first `warm`
  // events (the first clip brings in the sound library and its thread); NaN
  // when fewer than `span` events are covered. With a `floor` window, each
  // stretch of that many events counts only by its least sample: a clip in
  // flight holds its buffers for a moment, and what stays is the floor.
  double Growth(long warm, long span, long Resident::*part = &Resident::all, long floor = 0) const;
};

// A field of /proc/PID/status in kB, or -1.
long StatusKb(pid_t pid, std::string_view field);
long RssKb(pid_t pid);

// A copy of /proc/PID/smaps in `dir`, named by the process's number and the
// events sent.
void KeepSmaps(pid_t pid, const std::string& dir, std::size_t process, long events);

// The summary's table of the processes, and the mean growth within them
// weighted by their events; `events` ends the one still running.
void PrintProcesses(const std::vector<Lifetime>& lives, long events);

}  // namespace soak

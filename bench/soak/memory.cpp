/*
 * Reads a process's memory figures from /proc and tells how fast they grow as events are sent to
 * it. Samples gathered in a Lifetime are fitted with a straight line, whose slope is the growth.
 * PrintProcesses asks for that slope four ways for each process, whole or anonymous memory, with
 * or without the floor, then averages over the processes. A slope that cannot be told is NaN,
 * printed as "-" and left out of the averages.
 */
#include "bench/soak/memory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace soak {
namespace {

// The stretch of events whose least resident size counts as its floor.
constexpr long kFloorWindow = 1000;

}  // namespace

void Lifetime::Sample(pid_t pid, long events) {
  const long kb = RssKb(pid);
  // A process whose status cannot be read gives -1 and leaves no sample, so the fit never sees a
  // false drop.
  if (kb > 0) rss.push_back({events, kb, StatusKb(pid, "RssAnon")});
}

double Lifetime::Growth(long warm, long span, long Resident::*part, long floor) const {
  std::vector<std::pair<long, long>> points;  // (events since the start, kB)
  long first = -1, last = -1;
  for (const Resident& sample : rss) {
    const long x = sample.events - startEvent;
    if (x < warm) continue;
    if (first < 0) first = x;
    last = x;
    // With a floor, samples of one stretch merge into their least: for warm 1000 and floor 1000, x
    // of 1200 and 1900 both give 0 and share a point, while 2000 gives 1 and starts another. This
    // relies on samples being in event order.
    if (floor > 0 && !points.empty() && (points.back().first - warm) / floor == (x - warm) / floor) {
      if (sample.*part < points.back().second) points.back() = {x, sample.*part};
      continue;
    }
    points.push_back({x, sample.*part});
  }
  // The span is measured on the samples, not the merged points.
  if (points.size() < 3 || last - first < span) return std::nan("");
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [events, kb] : points) {
    const double x = static_cast<double>(events), y = static_cast<double>(kb);
    n += 1, sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  // Least-squares slope in kB per event, scaled to 10000 events: 5000, 5010 and 5020 kB at 1000,
  // 2000 and 3000 give 100.
  return (n * sxy - sx * sy) / (n * sxx - sx * sx) * 10000.0;
}

long StatusKb(pid_t pid, std::string_view field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow at once, so a field that merely begins another's name does not match.
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
      return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

long RssKb(pid_t pid) { return StatusKb(pid, "VmRSS"); }

void KeepSmaps(pid_t pid, const std::string& dir, std::size_t process, long events) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps", std::ios::binary);
  std::ofstream out(dir + "/process" + std::to_string(process) + "-events" + std::to_string(events) + ".smaps",
                    std::ios::binary);
  out << in.rdbuf();
}

void PrintProcesses(const std::vector<Lifetime>& lives, long events) {
  std::printf("  processes %zu:\n", lives.size());
  double weighted = 0, weight = 0, worst = -1e9, weightedFloor = 0, weightFloor = 0;
  for (std::size_t i = 0; i < lives.size(); ++i) {
    const Lifetime& life = lives[i];
    const long end = life.endEvent < 0 ? events : life.endEvent;
    const double g = life.Growth(1000, 3000);
    const double anonymous = life.Growth(1000, 3000, &Lifetime::Resident::anonymous);
    const double floor = life.Growth(1000, 3000, &Lifetime::Resident::all, kFloorWindow);
    const double anonymousFloor = life.Growth(1000, 3000, &Lifetime::Resident::anonymous, kFloorWindow);
    const long first = life.rss.empty() ? -1 : life.rss.front().all;
    const long last = life.rss.empty() ? -1 : life.rss.back().all;
    const auto rounded = [](double v) { return std::isnan(v) ? std::string("-") : std::to_string(std::lround(v)); };
    std::printf(
        "    %2zu: events %6ld..%6ld (%6ld)  faults %ld  hangs %ld  rss_kb %6ld -> %6ld  growth_kb_per_10k %s "
        "(anonymous %s; of the floor %s, anonymous %s)  ended: %s\n",
        i + 1, life.startEvent, end, end - life.startEvent, life.faults, life.hangs, first, last, rounded(g).c_str(),
        rounded(anonymous).c_str(), rounded(floor).c_str(), rounded(anonymousFloor).c_str(),
        life.end.empty() ? "still running" : life.end.c_str());
    if (!std::isnan(g)) {
      weighted += g * static_cast<double>(end - life.startEvent);
      weight += static_cast<double>(end - life.startEvent);
      worst = std::max(worst, g);
    }
    // Merging can leave under three points where the plain fit had enough, so the floor keeps its
    // own weight.
    if (!std::isnan(floor)) {
      weightedFloor += floor * static_cast<double>(end - life.startEvent);
      weightFloor += static_cast<double>(end - life.startEvent);
    }
  }
  // Growth of 10 over 9000 events and 50 over 3000 averages to 20, not 30.
  if (weight > 0) {
    std::printf("  rss growth per 10k events within a process: mean %.0f kB (weighted by events), largest %.0f kB\n",
                weighted / weight, worst);
  }
  if (weightFloor > 0) {
    std::printf("  of the floor (the least of each %ld events): mean %.0f kB (weighted by events)\n", kFloorWindow,
                weightedFloor / weightFloor);
  }
}

}  // namespace soak

// Prints what the clip tests measure, for each WAVE file named: format,
// duration, lead-in, bursts, level, channel difference and fundamental.
//   clip_report resources/clips/*.wav

#include <algorithm>
#include <cstdio>
#include <exception>

#include "tools/clips/clip_measure.h"
#include "tools/clips/wave_file.h"

namespace {

// Takes its own copy to sort, leaving the caller's values in time order. The rank is cut to a
// whole index without interpolation: for five values, p = 0.95 gives 3.8, so the fourth smallest.
// Empty input, as from a clip with no voiced frame, gives 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void Report(const char* path) {
  using namespace nimbrel::clips;
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  const nimbrel::WaveClip clip = nimbrel::ReadWave(bytes);
  const Channels ch = Decode(clip);
  const double seconds = static_cast<double>(ch.left.size()) / clip.sampleRate;
  const std::vector<Burst> bursts = Bursts(ch);
  double voiced = 0;
  const std::vector<double> f0 = Fundamentals(ch, &voiced);

  std::printf("%s: %d ch, %d Hz, %d bit, %zu frames, %.3f s, file %zu bytes\n", path, clip.channels, clip.sampleRate,
              clip.bitsPerSample, ch.left.size(), seconds, bytes.size());
  // Everything printed below reads the first and last burst, so a clip without any has to leave
  // here.
  if (bursts.empty()) {
    std::printf("  silent\n");
    return;
  }
  std::printf("  lead-in %.3f s, sounding %.3f-%.3f s (%.3f s), %zu bursts:", bursts.front().start,
              bursts.front().start, bursts.back().end, bursts.back().end - bursts.front().start, bursts.size());
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    if (i) std::printf(" | pause %.3f |", bursts[i].start - bursts[i - 1].end);
    std::printf(" %.3f", bursts[i].end - bursts[i].start);
  }
  // The rms runs from the first burst's start to the last one's end: lead-in and tail don't lower
  // it, but pauses between words do.
  std::printf("\n  peak %.3f, rms while sounding %.3f, channel difference %.2f %%\n", PeakLevel(ch),
              RmsLevel(ch, bursts.front().start, bursts.back().end), 100 * ChannelDifference(ch));
  std::printf("  fundamental Hz: p5 %.0f, p25 %.0f, median %.0f, p75 %.0f, p95 %.0f; voiced %.0f %%\n",
              Percentile(f0, 0.05), Percentile(f0, 0.25), Percentile(f0, 0.5), Percentile(f0, 0.75),
              Percentile(f0, 0.95), 100 * voiced);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: clip_report FILE.wav...\n");
    return 2;
  }
  // A file that fails is reported and the loop goes on, so one bad clip doesn't hide the others;
  // the exit status is then 1, while 2 means no file was named.
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    try {
      Report(argv[i]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
      status = 1;
    }
  }
  return status;
}

// Per-call cost of the two display conversions beside their C-library
// counterparts on the same inputs; the ratios are printed at the end. The
// conversions run once per key press, but a slow one would show in replays and
// in the fuzzer, so neither may be slower than the C library.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/number_text.h"

namespace {

// Doubles as the display sees them: typed decimals, quotients, products, and
// arbitrary bit patterns of every magnitude.
const std::vector<double>& Inputs() {
  static const std::vector<double> inputs = [] {
    std::mt19937_64 rng(42);
    std::vector<double> v;
    for (int i = 0; i < 256; ++i) {
      v.push_back(static_cast<double>(rng() % 1'000'000'000) / 1000);
      v.push_back(static_cast<double>(rng() % 1000 + 1) / static_cast<double>(rng() % 999 + 1));
      v.push_back(static_cast<double>(rng() % 100'000'000) * static_cast<double>(rng() % 100'000'000));
      double bits = 0;
      do {
        const std::uint64_t b = rng() & 0x7fff'ffff'ffff'ffffU;
        std::memcpy(&bits, &b, sizeof bits);
      } while (!std::isfinite(bits));
      v.push_back(bits);
    }
    return v;
  }();
  return inputs;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (double x : Inputs()) t.push_back(nimbrel::NumberToText(x));
    return t;
  }();
  return texts;
}

void BM_NumberToText(benchmark::State& state) {
  const auto& in = Inputs();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nimbrel::NumberToText(in[i]));
    i = (i + 1) % in.size();
  }
}
BENCHMARK(BM_NumberToText);

void BM_snprintf_15g(benchmark::State& state) {
  const auto& in = Inputs();
  std::size_t i = 0;
  char buf[32];
  for (auto _ : state) {
    // Into a std::string like NumberToText, so both pay for their result.
    std::snprintf(buf, sizeof buf, "%.15g", in[i]);
    benchmark::DoNotOptimize(std::string(buf));
    i = (i + 1) % in.size();
  }
}
BENCHMARK(BM_snprintf_15g);

void BM_TextToNumber(benchmark::State& state) {
  const auto& in = Texts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(nimbrel::TextToNumber(in[i]));
    i = (i + 1) % in.size();
  }
}
BENCHMARK(BM_TextToNumber);

void BM_strtold(benchmark::State& state) {
  const auto& in = Texts();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtold(in[i].c_str(), nullptr));
    i = (i + 1) % in.size();
  }
}
BENCHMARK(BM_strtold);

// Keeps each run's time per call beside the console output.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) ns_[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
  }
  void PrintRatios() const {
    const auto ratio = [this](const char* ours, const char* theirs) {
      if (ns_.count(ours) != 0 && ns_.count(theirs) != 0) {
        std::printf("%-16s / %-16s = %.2f\n", ours, theirs, ns_.at(ours) / ns_.at(theirs));
      }
    };
    ratio("BM_NumberToText", "BM_snprintf_15g");
    ratio("BM_TextToNumber", "BM_strtold");
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  nimbrel::DecimalPointChar = '.';  // the C library's separator in the "C" locale
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

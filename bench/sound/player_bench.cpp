// What the clip player costs the window's thread: making the player, which
// happens before the first paint, and a click's PlayClip while no sound
// server is there (the connection is then tried again on every click).
// Run by hand: build/bin/sound_player_bench.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "resources/assets.h"
#include "sound/clip_player.h"
#include "sound/pulse_output.h"

namespace {

void BM_MakeAndDropPlayer(benchmark::State& state) {
  for (auto _ : state) {
    nimbrel::ClipPlayer player(nimbrel::ClipResource, std::make_unique<nimbrel::PulseOutput>());
    benchmark::DoNotOptimize(&player);
  }
}
BENCHMARK(BM_MakeAndDropPlayer);

void BM_PlayClipWithoutServer(benchmark::State& state) {
  setenv("PULSE_SERVER", "unix:/nonexistent/nimbrel-no-server", 1);
  nimbrel::ClipPlayer player(nimbrel::ClipResource, std::make_unique<nimbrel::PulseOutput>());
  int clip = 0;
  for (auto _ : state) player.PlayClip(clip++ % 16 + 1);
}
BENCHMARK(BM_PlayClipWithoutServer);

}  // namespace

BENCHMARK_MAIN();

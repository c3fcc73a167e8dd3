// Building the off-road map from its content file, up to and including the first frame (the
// physics world takes in the terrain, tracks, trees and houses then). Goal: at most 2 s on one
// core.
#include <benchmark/benchmark.h>

#include "content/world/offroad/OffroadWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace wh {
namespace {

void BM_OffroadWorldBuild(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  size_t objects = 0;
  for (auto _ : state) {
    Engine engine;
    const WorldLayout world = BuildOffroadWorld(nullptr, WorldOptions{});
    engine.RunFrame();
    objects = engine.Objects().size();
    benchmark::DoNotOptimize(world.root);
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_OffroadWorldBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace wh

BENCHMARK_MAIN();

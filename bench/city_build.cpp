// What building the city world costs, from reading its map to the first frame with every
// object awake and its colliders in the physics world: the goal is under 2 s on one core
// (run it pinned: taskset -c 0 build/bench/bench_city_build).
#include <benchmark/benchmark.h>

#include "content/world/city/CityWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

void BM_CityBuildToFirstFrame(benchmark::State& state) {
  wh::Log::SetConsoleEnabled(false);
  for (auto _ : state) {
    wh::Engine engine;
    wh::WorldOptions options;
    options.night = state.range(0) != 0;
    wh::WorldLayout layout = wh::BuildCityWorld(nullptr, options);
    engine.RunFrames(1);
    benchmark::DoNotOptimize(layout.root);
  }
}
BENCHMARK(BM_CityBuildToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The map alone: JSON to road network and shapes.
void BM_CityMapRead(benchmark::State& state) {
  wh::Log::SetConsoleEnabled(false);
  for (auto _ : state) {
    wh::CityMap map = wh::CityMap::LoadContent("city");
    benchmark::DoNotOptimize(map.shapes.data());
  }
}
BENCHMARK(BM_CityMapRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

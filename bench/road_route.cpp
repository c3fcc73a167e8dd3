// Route planning on a city of 32 x 32 = 1,024 junctions: one query between two random points
// (the nearest-lane look-ups included), as the navigator makes it when the bus leaves its route.
#include <benchmark/benchmark.h>

#include "platform/core/Random.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/packages/roads/RouteFinder.h"

namespace {

wh::RoadNetwork BuildCity(int side, float spacing) {
  wh::RoadNetwork n;
  for (int i = 0; i < side; ++i) {
    for (int k = 0; k < side; ++k) {
      n.AddJunction("J", wh::Vector3{i * spacing, 0.0f, k * spacing});
    }
  }
  auto at = [side](int i, int k) { return i * side + k; };
  for (int i = 0; i < side; ++i) {
    for (int k = 0; k < side; ++k) {
      if (i + 1 < side)
        n.AddRoad("E" + std::to_string(at(i, k)), at(i, k), at(i + 1, k), {}, 3.5f, 13.9f);
      if (k + 1 < side)
        n.AddRoad("N" + std::to_string(at(i, k)), at(i, k), at(i, k + 1), {}, 3.5f, 13.9f);
    }
  }
  n.Finish();
  return n;
}

void BM_RouteOnThousandJunctions(benchmark::State& state) {
  static const wh::RoadNetwork city = BuildCity(32, 100.0f);
  wh::RouteFinder finder(city);
  wh::RoadRoute route;
  wh::Rng rng(7);
  float extent = 31 * 100.0f;
  for (auto _ : state) {
    wh::Vector3 a{rng.Range(0.0f, extent), 0.0f, rng.Range(0.0f, extent)};
    wh::Vector3 b{rng.Range(0.0f, extent), 0.0f, rng.Range(0.0f, extent)};
    benchmark::DoNotOptimize(finder.Find(a, b, route));
  }
  state.counters["lanes"] = static_cast<double>(city.Lanes().size());
}
BENCHMARK(BM_RouteOnThousandJunctions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

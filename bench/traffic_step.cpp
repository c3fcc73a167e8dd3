// One step of the traffic simulation (following, junctions, the spawn ring) for 30 and 100 cars
// on a 10 x 10 city grid, to set beside one step of the player's bus (bench_vehicle_step).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/packages/traffic/TrafficSimulation.h"

namespace {

wh::RoadNetwork Grid(int side, float spacing) {
  wh::RoadNetwork n;
  for (int i = 0; i < side; ++i) {
    for (int k = 0; k < side; ++k) n.AddJunction("J", wh::Vector3{i * spacing, 0.0f, k * spacing});
  }
  for (int i = 0; i < side; ++i) {
    for (int k = 0; k < side; ++k) {
      int here = i * side + k;
      if (i + 1 < side) n.AddRoad("E" + std::to_string(here), here, here + side, {}, 3.5f, 13.9f);
      if (k + 1 < side) {
        n.AddRoad("N" + std::to_string(here), here, here + 1, {}, 3.5f, 11.1f, true, true);
      }
    }
  }
  n.Finish();
  return n;
}

void BM_TrafficStep(benchmark::State& state) {
  static const wh::RoadNetwork city = Grid(10, 90.0f);
  wh::TrafficSettings settings;
  settings.targetCount = static_cast<int>(state.range(0));
  settings.spawnMinDistance = 0.0f;
  settings.spawnMaxDistance = 600.0f;
  settings.despawnDistance = 800.0f;
  wh::TrafficSimulation sim(city, settings, 5);
  sim.SetPlayer({405.0f, 0.0f, 405.0f});
  for (int i = 0; i < 3000; ++i) sim.Step(0.02f);  // filled and flowing
  for (auto _ : state) sim.Step(0.02f);
  state.counters["cars"] = sim.ActiveCount();
}
BENCHMARK(BM_TrafficStep)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same in the engine: the manager's fixed step with its forward casts and the moves of the
// cars' kinematic bodies (the physics world's own step not included).
void BM_TrafficManagerStep(benchmark::State& state) {
  wh::Engine engine;
  wh::GameObject* bus = wh::GameObject::Create("Bus");
  bus->transform->SetPosition({405.0f, 0.0f, 405.0f});
  wh::GameObject* traffic = wh::GameObject::Create("Traffic");
  traffic->SetActive(false);
  auto* manager = traffic->AddComponent<wh::TrafficManager>();
  manager->network = std::make_shared<wh::RoadNetwork>(Grid(10, 90.0f));
  manager->player = bus->transform;
  manager->vehicleCount = static_cast<int>(state.range(0));
  traffic->SetActive(true);
  engine.RunFrames(600);
  for (auto _ : state) manager->FixedUpdate();
  state.counters["cars"] = manager->ActiveCount();
}
BENCHMARK(BM_TrafficManagerStep)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

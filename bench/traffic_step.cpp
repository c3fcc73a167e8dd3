// One step of the traffic simulation (following, junctions, the spawn ring) for 30 and 100 cars
// on a 10 x 10 city grid, to set beside one step of the player's bus (bench_vehicle_step).
//
// With `--steps=N [CARS] [--camera]` this program runs N warm steps of the core and of the manager
// for 30 and 100 cars (or CARS alone) outside Google Benchmark (the functions CoreSteps and
// ManagerStep, for callgrind's --toggle-collect; bench/traffic_step_callgrind.sh reads them
// beside the bus step) and counts heap allocations in them. The core allocates nothing; the
// manager allocates nothing in a step where no car object appears or leaves (the engine's
// switching of an object on or off allocates, and is counted apart). Any allocation in the core
// or in such a quiet step fails the run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/packages/traffic/TrafficSimulation.h"
#include "platform/render/Camera.h"

namespace {
std::atomic<long> gAllocations{0};
}

// Out of line, so the compiler does not pair the inlined free with a new it cannot see through.
__attribute__((noinline)) void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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

const wh::RoadNetwork& City() {
  static const wh::RoadNetwork city = Grid(10, 90.0f);
  return city;
}

wh::TrafficSettings CoreSettings(int cars) {
  wh::TrafficSettings settings;
  settings.targetCount = cars;
  settings.spawnMinDistance = 0.0f;
  settings.spawnMaxDistance = 600.0f;
  settings.despawnDistance = 800.0f;
  return settings;
}

void WarmCore(wh::TrafficSimulation& sim) {
  sim.SetPlayer({405.0f, 0.0f, 405.0f});
  for (int i = 0; i < 3000; ++i) sim.Step(0.02f);  // filled and flowing
}

void BM_TrafficStep(benchmark::State& state) {
  wh::TrafficSimulation sim(City(), CoreSettings(static_cast<int>(state.range(0))), 5);
  WarmCore(sim);
  for (auto _ : state) sim.Step(0.02f);
  state.counters["cars"] = sim.ActiveCount();
}
BENCHMARK(BM_TrafficStep)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same in the engine: the manager's fixed step with its forward casts and the moves of the
// cars' kinematic bodies (the physics world's own step not included).
wh::TrafficManager* WarmManager(int cars, bool camera = false) {
  wh::GameObject* bus = wh::GameObject::Create("Bus");
  bus->transform->SetPosition({405.0f, 0.0f, 405.0f});
  if (camera) {
    // A chase camera behind the bus looking north: cars it sees move every step.
    wh::GameObject* view = wh::GameObject::Create("Main Camera");
    view->tag = "MainCamera";
    view->transform->SetPosition({405.0f, 4.0f, 393.0f});
    view->AddComponent<wh::Camera>();
  }
  wh::GameObject* traffic = wh::GameObject::Create("Traffic");
  traffic->SetActive(false);
  auto* manager = traffic->AddComponent<wh::TrafficManager>();
  manager->network = std::make_shared<wh::RoadNetwork>(City());
  manager->player = bus->transform;
  manager->vehicleCount = cars;
  traffic->SetActive(true);
  wh::Engine::Current().RunFrames(600);
  return manager;
}

void BM_TrafficManagerStep(benchmark::State& state) {
  wh::Engine engine;
  wh::TrafficManager* manager = WarmManager(static_cast<int>(state.range(0)));
  for (auto _ : state) manager->FixedUpdate();
  state.counters["cars"] = manager->ActiveCount();
}
BENCHMARK(BM_TrafficManagerStep)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// The measured pieces, out of line so callgrind can collect exactly them.
__attribute__((noinline)) void CoreSteps(wh::TrafficSimulation& sim, int steps) {
  for (int i = 0; i < steps; ++i) sim.Step(0.02f);
}
__attribute__((noinline)) void ManagerStep(wh::TrafficManager& manager) {
  manager.FixedUpdate();
}

struct ManagerAllocations {
  long quiet = 0;       // in steps where every car object stayed as it was
  long switching = 0;   // in steps where car objects appeared or left
  int switchSteps = 0;  // how many of those
};

ManagerAllocations ManagerSteps(wh::TrafficManager& manager, int steps) {
  ManagerAllocations counts;
  const auto& pool = manager.Pool();
  std::vector<char> shown(pool.size());
  for (size_t k = 0; k < pool.size(); ++k) shown[k] = pool[k]->ActiveSelf();
  for (int i = 0; i < steps; ++i) {
    const long before = gAllocations.load();
    ManagerStep(manager);
    const long made = gAllocations.load() - before;
    bool switched = false;
    for (size_t k = 0; k < pool.size(); ++k) {
      const char now = pool[k]->ActiveSelf();
      switched |= now != shown[k];
      shown[k] = now;
    }
    (switched ? counts.switching : counts.quiet) += made;
    counts.switchSteps += switched;
  }
  return counts;
}

int RunSteps(int steps, const std::vector<int>& fleets, bool camera) {
  bool quiet = true;
  for (int cars : fleets) {
    wh::TrafficSimulation sim(City(), CoreSettings(cars), 5);
    WarmCore(sim);
    long before = gAllocations.load();
    CoreSteps(sim, steps);
    const long core = gAllocations.load() - before;
    wh::Engine engine;
    wh::TrafficManager* manager = WarmManager(cars, camera);
    const ManagerAllocations managed = ManagerSteps(*manager, steps);
    std::printf(
        "%d cars (%d and %d driving): %d steps; heap allocations: core %ld, manager %ld in %d "
        "quiet steps, %ld in %d steps switching car objects on or off\n",
        cars, sim.ActiveCount(), manager->ActiveCount(), steps, core, managed.quiet,
        steps - managed.switchSteps, managed.switching, managed.switchSteps);
    quiet &= core == 0 && managed.quiet == 0;
  }
  return quiet ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // `--camera` (last) gives the manager's scene a camera, as in play: without one no car is in
  // view.
  const bool camera = argc > 1 && std::strcmp(argv[argc - 1], "--camera") == 0;
  if (camera) --argc;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--steps=", 8) != 0) continue;
    char* end = nullptr;
    const long steps = std::strtol(argv[i] + 8, &end, 10);
    if (end == argv[i] + 8 || *end != '\0' || steps < 1 || steps > 100000) {
      std::fprintf(stderr, "--steps wants a whole number of steps from 1 to 100000, got '%s'\n",
                   argv[i] + 8);
      return 2;
    }
    // An optional fleet size after the step count measures that fleet alone.
    std::vector<int> fleets{30, 100};
    if (i + 1 < argc) {
      const long cars = std::strtol(argv[i + 1], &end, 10);
      if (end == argv[i + 1] || *end != '\0' || cars < 1 || cars > 100) {
        std::fprintf(stderr, "the fleet wants a whole number of cars from 1 to 100, got '%s'\n",
                     argv[i + 1]);
        return 2;
      }
      fleets = {static_cast<int>(cars)};
    }
    return RunSteps(static_cast<int>(steps), fleets, camera);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

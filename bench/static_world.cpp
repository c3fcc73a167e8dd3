// What standing buildings cost a physics step: a city of static box buildings on a road, ten
// kinematic cars driving and one bus-sized crate resting, stepped with and without the city.
// Buildings that never move should cost (next to) nothing per step.
// With `--steps=N --buildings=K` it runs N steps of a world with K buildings outside Google
// Benchmark, for callgrind: run it with K = 0 and K = 10000 and
// --toggle-collect=*StaticWorldStep*; the difference in instructions divided by N and by K is
// the cost of one building in one step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/OurReferenceWorld.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kCars = 10;

// A grid of 100 buildings a row, 30 m apart.
wh::Vector3 BuildingPosition(int i) {
  return {-1500.0f + 30.0f * static_cast<float>(i % 100), 5.0f,
          40.0f + 30.0f * static_cast<float>(i / 100)};
}

struct City {
  wh::Engine engine;
  wh::PhysicsWorld* world = nullptr;
  std::vector<wh::Rigidbody*> cars;
  int step = 0;

  explicit City(int buildings) {
    wh::Log::SetConsoleEnabled(false);
    bench_support::BuildRoadAndBuildings(buildings, BuildingPosition);
    for (int i = 0; i < kCars; ++i) {
      wh::GameObject* c = wh::GameObject::Create("Car");
      c->transform->SetPosition({-50.0f + 10.0f * static_cast<float>(i), 0.75f, -20.0f});
      c->AddComponent<wh::BoxCollider>()->SetSize({4, 1.5f, 2});
      auto* body = c->AddComponent<wh::Rigidbody>();
      body->SetIsKinematic(true);
      cars.push_back(body);
    }
    wh::GameObject* crate = wh::GameObject::Create("Crate");
    crate->transform->SetPosition({0.0f, 1.5f, 0.0f});
    crate->AddComponent<wh::BoxCollider>()->SetSize({2.5f, 3.0f, 12.0f});
    crate->AddComponent<wh::Rigidbody>()->SetMass(12000.0f);
    world = &wh::PhysicsWorld::Current();
    // Long enough for the broadphase to settle the buildings into its tree of fixed objects.
    for (int i = 0; i < 300; ++i) Step();
  }
  void Step() {
    const float x = std::sin(static_cast<float>(step) * kDt) * 40.0f;
    for (int i = 0; i < kCars; ++i) {
      cars[static_cast<size_t>(i)]->MovePosition(
          {x + 10.0f * static_cast<float>(i), 0.75f, -20.0f});
    }
    world->FixedStep(kDt);
    world->AfterFixedStep();
    ++step;
  }
};

__attribute__((noinline)) void StaticWorldStep(City& city) {
  city.Step();
}

void BM_StaticWorldStep(benchmark::State& state) {
  City city(static_cast<int>(state.range(0)));
  for (auto _ : state) StaticWorldStep(city);
  state.counters["buildings"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StaticWorldStep)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  int steps = 0, buildings = 10000;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--steps=", 8) == 0) steps = std::stoi(argv[i] + 8);
    if (std::strncmp(argv[i], "--buildings=", 12) == 0) buildings = std::stoi(argv[i] + 12);
  }
  if (steps > 0) {
    City city(buildings);
    for (int s = 0; s < steps; ++s) StaticWorldStep(city);
    std::printf("%d steps with %d buildings\n", steps, buildings);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Forty pedestrians out around a bus that stands or drives along a street: one frame of the
// spawner, the walkers (walking, ground probes, despawn checks), their figures' animation and the
// physics step with their bodies. The street is a ground plate with two pavement walkways and a
// zebra. Goal: within the crowd's per-frame budget (at most 1 ms per frame for the 100-walker crowd
// bench), and no allocation once warm while the bus stands.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ambient/WendGameManager.h"
#include "ambient/WendSpawnActivator.h"
#include "content/world/PedestrianNetwork.h"
#include "content/world/WorldPedestrians.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/CountedAllocations.h"

namespace wh {
namespace {

constexpr int kOut = 40;

struct Street {
  GameObject* bus = nullptr;
  WendGameManager* manager = nullptr;
};

Street BuildStreet() {
  Layers& layers = Engine::Current().GetLayers();
  // As in the worlds: people pass through people.
  layers.IgnoreLayerCollision(layers.NameToLayer("Human"), layers.NameToLayer("Human"));
  GameObject* ground = GameObject::Create("Ground");
  ground->layer = layers.NameToLayer("Ground");
  ground->transform->SetPosition({0.0f, -0.5f, 0.0f});
  ground->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
  // Two rings of pavement round the bus, 20 m and 32 m out, joined by a zebra: nobody walks
  // out of range, so forty stay out.
  std::vector<std::vector<Vector3>> walkways(2);
  for (int i = 0; i <= 24; ++i) {
    const float a = 6.2831853f * static_cast<float>(i % 24) / 24.0f;
    walkways[0].push_back(Vector3{std::cos(a), 0.0f, std::sin(a)} * 20.0f);
    walkways[1].push_back(Vector3{std::cos(a), 0.0f, std::sin(a)} * 32.0f);
  }
  BuildPedestrianNetwork(GameObject::Create("Nodes")->transform, walkways,
                         {{{20.0f, 0.0f, 2.0f}, {32.0f, 0.0f, 2.0f}}});
  Street street;
  street.bus = GameObject::Create("Bus");
  street.bus->layer = layers.NameToLayer("PlayerVehicle");
  street.bus->transform->SetPosition({0.0f, 1.0f, 0.0f});
  street.bus->AddComponent<BoxCollider>()->SetSize({2.5f, 2.0f, 12.0f});
  auto* body = street.bus->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  street.bus->AddComponent<WendSpawnActivator>();
  GameObject* people = GameObject::Create("Pedestrians");
  people->SetActive(false);
  street.manager = people->AddComponent<WendGameManager>();
  street.manager->MaxDump = kOut + 20;
  street.manager->MaxCount = kOut - 1;
  street.manager->SpawnRate = 0.05f;
  street.manager->RandomizeSpawnPoint = 0.8f;
  street.manager->MinSpeed = 1.1f;
  street.manager->MaxSpeed = 1.6f;
  street.manager->HumanPrefab = {PedestrianTemplate(layers.GetMask({"Ground"}))};
  street.manager->Player = street.bus;
  people->SetActive(true);
  return street;
}

size_t Out(const Street& street) {
  size_t out = 0;
  for (const Ref<GameObject>& h : street.manager->UsedHumans) out += h && h->ActiveSelf();
  return out;
}

void BM_PedestriansAroundTheBus(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  Street street = BuildStreet();
  engine.RunFor(4.0);                // the pool made and forty placed
  street.manager->SpawnRate = 1.0f;  // then at a city's rate
  engine.RunFor(1.0);
  if (Out(street) < kOut) state.SkipWithError("fewer than forty out after warming up");
  const long before = bench_support::gAllocations;
  long frames = 0;
  int fewest = kOut;
  for (auto _ : state) {
    engine.RunFrame();
    ++frames;
    if (frames % 64 == 0) fewest = std::min(fewest, static_cast<int>(Out(street)));
  }
  state.counters["out_fewest"] = fewest;
  state.counters["allocs_per_frame"] = static_cast<double>(bench_support::gAllocations - before) /
                                       static_cast<double>(std::max(1L, frames));
}
BENCHMARK(BM_PedestriansAroundTheBus)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh

BENCHMARK_MAIN();

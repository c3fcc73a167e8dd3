// 100 pedestrians walking a ring of nodes, each an animated figure: one frame of the crowd's
// update and animation, walking on character controllers or on the navigation mesh.
// Goal: at most 1 ms per frame on one core, no allocation once warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "content/people/HumanFigure.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/PedestrianNode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

// Counts the heap allocations made while the crowd walks (malloc-backed on purpose).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> gAllocations{0};
// Replaces the global operator for the whole program, so allocations from any thread are counted.
// malloc(0) may return null, which would be mistaken for running out of memory, so an empty
// request asks for one byte.
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
// The compiler may call this sized form instead of the plain one, so both must release with free
// to match malloc.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace wh {
namespace {

// Travels through the benchmark's integer arguments and is cast back in BM_PedestrianCrowdFrame.
// Self adds no movement component to the figure.
enum class Walker { Self, Controller, Navigation };

void BuildCrowd(int count, Walker walker) {
  GameObject* ground = GameObject::Create("Ground");
  // Half the plate's 1 m height below zero, so its top lies at y = 0, level with the nodes.
  ground->transform->SetPosition({0.0f, -0.5f, 0.0f});
  ground->AddComponent<BoxCollider>()->SetSize({120.0f, 1.0f, 120.0f});
  ground->AddComponent<NavMeshSource>();
  std::vector<PedestrianNode*> ring;
  constexpr int kNodes = 24;
  for (int i = 0; i < kNodes; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kNodes;
    GameObject* n = GameObject::Create("Node");
    n->transform->SetPosition({30.0f * std::cos(a), 0.0f, 30.0f * std::sin(a)});
    ring.push_back(n->AddComponent<PedestrianNode>());
  }
  // A second pass, because links need both nodes to exist. The modulo closes the ring: node 23
  // leads to node 0, whose PreNode is 23.
  for (int i = 0; i < kNodes; ++i) {
    ring[i]->NextNode = ring[(i + 1) % kNodes];
    ring[(i + 1) % kNodes]->PreNode = ring[i];
  }
  // Built once the ground is in place and before any agent is added.
  if (walker == Walker::Navigation) NavMesh::BuildForScene();
  // The fixed seed gives the same looks, offsets and speeds on each run, so results can be
  // compared.
  Rng rng(3);
  for (int i = 0; i < count; ++i) {
    // With 100 walkers on 24 nodes, nodes 0 to 3 start with five and the rest with four.
    const int at = i % kNodes;
    GameObject* f = BuildHumanFigure(FigureLook::Random(rng));
    f->transform->SetPosition(ring[at]->transform->Position() +
                              Vector3{rng.Range(-2.0f, 2.0f), 0.0f, rng.Range(-2.0f, 2.0f)});
    auto* agent = f->AddComponent<PedestrianAgent>();
    agent->SetWalkingSpeed(rng.Range(1.2f, 1.6f));
    agent->SetReverseDirection(i % 2 == 0);
    // Even walkers head for the previous node and odd ones for the next, matching the direction
    // set above. Adding kNodes - 1 avoids a negative index: from node 0 it gives 23.
    agent->SetTargetNode(i % 2 == 0 ? ring[(at + kNodes - 1) % kNodes] : ring[(at + 1) % kNodes]);
    if (walker == Walker::Controller) f->AddComponent<CharacterController>();
    if (walker == Walker::Navigation) {
      agent->SetUseNavigation(true);
      f->AddComponent<NavMeshAgent>();
    }
  }
}

void BM_PedestrianCrowdFrame(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  BuildCrowd(static_cast<int>(state.range(0)), static_cast<Walker>(state.range(1)));
  engine.RunFor(2.0);  // warm: everyone walking
  // Read after the warm-up, so building the crowd and its first two seconds are left out of the
  // count.
  const long before = gAllocations;
  long frames = 0;
  for (auto _ : state) {
    engine.RunFrame();
    ++frames;
  }
  state.counters["pedestrians"] = static_cast<double>(state.range(0));
  state.counters["allocs_per_frame"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(std::max(1L, frames));
}
BENCHMARK(BM_PedestrianCrowdFrame)
    ->ArgNames({"count", "walker"})
    ->Args({100, static_cast<int>(Walker::Self)})
    ->Args({100, static_cast<int>(Walker::Controller)})
    ->Args({100, static_cast<int>(Walker::Navigation)})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh

BENCHMARK_MAIN();

// What tyre marks and smoke cost a bus: one frame (one physics step, 0.02 s) of the city bus
// sliding round in circles on low-grip asphalt, with its tyre effects and without them.
//
//   build/bench/bench_tyre_effects                          wall time per frame, both ways
//   build/bench/bench_tyre_effects --frames=N --effects=0|1  N frames outside Google Benchmark
//       (the frames are the function DriveFrames, for callgrind's --toggle-collect), printing
//       the marks laid, the live particles and the heap allocations of those frames
//
// Instructions per frame, with and without (the ratio is the figure to quote), each way:
//   valgrind --tool=callgrind '--toggle-collect=*DriveFrames*'
//       build/bench/bench_tyre_effects --frames=500 --effects=1
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/look/TyreSurfaceEffects.h"
#include "content/vehicles/BusPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/ParticleSystem.h"
#include "support/CountedAllocations.h"
#include "vehicle/GroundMaterialManager.h"
#include "vehicle/TireMarksRenderer.h"
#include "vehicle/TireParticleEmitter.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VTyreParticles.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kWarmUpFrames = 400;  // up to speed and sliding, the rings partly filled

struct SlidingBus {
  wh::Engine engine{Options()};
  wh::Torv_CarControllerV3* controller = nullptr;
  wh::TyreSurfaceEffects fx;

  static wh::EngineOptions Options() {
    wh::EngineOptions options;
    options.frameTime = kDt;
    return options;
  }
  explicit SlidingBus(bool effects) {
    wh::Log::SetConsoleEnabled(false);
    auto asphalt = wh::PhysicMaterial::Create("Asphalt");
    wh::GameObject* ground = wh::GameObject::Create("Ground");
    ground->transform->SetPosition({0.0f, -0.5f, 0.0f});
    auto* box = ground->AddComponent<wh::BoxCollider>();
    box->SetSize({400.0f, 1.0f, 400.0f});
    box->SetSharedMaterial(asphalt);
    wh::GameObject* table = wh::GameObject::Create("GroundMaterials", ground->transform);
    auto* manager = table->AddComponent<wh::GroundMaterialManager>();
    wh::GroundMaterial entry;
    entry.physicMaterial = asphalt;
    entry.grip = 0.45f;  // wet: the bus slides round its circle
    fx = wh::TyreSurfaceEffects::For(ground->transform);
    fx.Name(entry, wh::TyreSurfaceEffects::Ground::Road);
    manager->groundMaterials = {entry};

    wh::GameObject* bus = engine.Instantiate(wh::BusPrefab("CityBus"), {0.0f, 0.0f, 0.0f},
                                             wh::Quaternion::Identity());
    controller = bus->GetComponent<wh::Torv_CarControllerV3>();
    if (!effects) bus->GetComponent<wh::VTyreParticles>()->SetEnabled(false);
    controller->throttleInput = 1.0f;
    controller->steerInput = 1.0f;
    engine.RunFrames(kWarmUpFrames);
  }
  size_t Particles() const { return fx.smoke->Particles()->ParticleCount(); }
};

__attribute__((noinline)) void DriveFrames(wh::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.RunFrame();
}

void BM_SlidingBusFrame(benchmark::State& state) {
  SlidingBus bus(state.range(0) != 0);
  for (auto _ : state) DriveFrames(bus.engine, 1);
  state.counters["marks"] = bus.fx.roadMarks->MarkCount();
  state.counters["particles"] = static_cast<double>(bus.Particles());
}

int RunFrames(int frames, bool effects) {
  SlidingBus bus(effects);
  const int marks = bus.fx.roadMarks->MarkCount();
  const long before = bench_support::gAllocations.load();
  DriveFrames(bus.engine, frames);
  const long allocations = bench_support::gAllocations.load() - before;
  std::printf(
      "effects %d: %d frames, %d marks laid (%d in all), %zu live particles, speed %.1f "
      "m/s, %ld heap allocations\n",
      effects ? 1 : 0, frames, bus.fx.roadMarks->MarkCount() - marks, bus.fx.roadMarks->MarkCount(),
      bus.Particles(), bus.controller->speed(), allocations);
  return effects && bus.fx.roadMarks->MarkCount() == marks ? 1 : 0;  // no marks: not sliding
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 0;
  int effects = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
    if (std::strncmp(argv[i], "--effects=", 10) == 0) effects = std::atoi(argv[i] + 10);
  }
  if (frames > 0) return RunFrames(frames, effects != 0);
  // Registered here rather than by a static initializer, whose allocation the compiler would
  // see freed by the counting operator delete.
  benchmark::RegisterBenchmark("BM_SlidingBusFrame", BM_SlidingBusFrame)
      ->ArgName("effects")
      ->Arg(0)
      ->Arg(1)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// One frame of 10,000 behaviours with per-frame updates and 1,000 live routines waiting on
// game time: the engine's own overhead per behaviour.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

// The update is a single multiply and add, so the measured time is mostly the engine's cost of
// reaching each behaviour.
class Spinner : public wh::Behaviour {
 public:
  float angle = 0.0f;
  void Update() override { angle += 90.0f * wh::Time::DeltaTime(); }
};

class Sleeper : public wh::Behaviour {
 public:
  int wakes = 0;
  // Loops forever, so the number of live routines stays the same for the whole run.
  wh::Routine Nap() {
    while (true) {
      co_await wh::WaitForSeconds(0.5);
      ++wakes;
    }
  }
};

void BM_FrameOf10kBehavioursAnd1kRoutines(benchmark::State& state) {
  wh::Log::SetConsoleEnabled(false);
  wh::Engine engine;
  const int behaviours = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  for (int i = 0; i < behaviours; ++i) {
    wh::GameObject::Create("spinner")->AddComponent<Spinner>();
  }
  for (int i = 0; i < routines; ++i) {
    auto* s = wh::GameObject::Create("sleeper")->AddComponent<Sleeper>();
    s->StartRoutine(s->Nap());
  }
  engine.RunFrame();  // Start everything outside the timed loop
  for (auto _ : state) engine.RunFrame();
  // Sleepers count as behaviours too, giving 11,000 in all. The flags multiply this by the
  // iterations, divide by the elapsed time and invert the result, which leaves time per behaviour:
  // a 1.1 ms frame comes out as 1e-7 s, or 100 ns.
  const double total = behaviours + routines;
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      total, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["running"] = static_cast<double>(engine.RunningBehaviourCount());
}
BENCHMARK(BM_FrameOf10kBehavioursAnd1kRoutines)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

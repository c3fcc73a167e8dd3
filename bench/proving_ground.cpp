// The proving ground: the window build's frame time at 1280x720 with the bus in the chase view
// (by day, at night, in rain; under Xvfb this is Mesa's llvmpipe), and the headless demo lap's
// simulated seconds per wall second. The frame benchmarks need a display:
// xvfb-run -a -s "-screen 0 1280x720x24" bench_proving_ground
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "content/GameContent.h"
#include "content/proving/ProvingDemo.h"
#include "content/proving/ProvingGroundScene.h"
#include "platform/core/Engine.h"
#include "state/MainMenuManager.h"
#include "support/WindowFrameBench.h"

namespace {

void Select(int look) {
  wh::MainMenuManager::ResetSelection();
  if (look == 1)
    wh::MainMenuManager::SelectedDayNightCycle = wh::UiWeatherSelection::DayNightCycle::Night;
  if (look == 2) wh::MainMenuManager::SelectedWeather = wh::UiWeatherSelection::Weather::Rainy;
}

// range(0): 0 day, 1 night, 2 rain.
void BM_ProvingGroundFrame1280x720(benchmark::State& state) {
  Select(static_cast<int>(state.range(0)));
  bench_support::MeasureWindowFrames(state, wh::kProvingGroundSceneName, 60);
  wh::MainMenuManager::ResetSelection();
}
BENCHMARK(BM_ProvingGroundFrame1280x720)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The whole demo lap, headless; "realtime_x" is simulated seconds per wall second.
void BM_ProvingDemoLap(benchmark::State& state) {
  wh::Log::SetConsoleEnabled(false);
  double simulated = 0.0, wall = 0.0;
  for (auto _ : state) {
    wh::MainMenuManager::ResetSelection();
    wh::Engine engine;
    wh::RegisterGameContent(engine);
    std::ostringstream transcript;
    const auto start = std::chrono::steady_clock::now();
    const wh::ProvingDemoResult result = wh::RunProvingDemo(engine, transcript);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += result.simulatedSeconds;
    if (!result.Ok()) state.SkipWithError(result.failure.c_str());
  }
  state.counters["realtime_x"] = wall > 0.0 ? simulated / wall : 0.0;
}
BENCHMARK(BM_ProvingDemoLap)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

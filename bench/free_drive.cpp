// Headless free drive: two minutes of the bus following the streets with traffic and walkers
// about; "realtime_x" is simulated seconds per wall second (one core), "cars" and "walkers" how
// many were out at the end.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianCrowd.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "state/MainMenuManager.h"

namespace {

using wh::MainMenuManager;
using wh::UiModeSelection;
using wh::UiWeatherSelection;

constexpr double kDriveSeconds = 120.0;

// range(0): 0 the city by day, 1 the off-road map at night in rain, 2 the city at night in rain
// (its falling rain and ripples follow the camera); range(1): 0 leaves the walkers
// out, to show what they cost.
void BM_FreeDrive(benchmark::State& state) {
  wh::Log::SetConsoleEnabled(false);
  double simulated = 0.0, wall = 0.0;
  int cars = 0, walkers = 0;
  for (auto _ : state) {
    MainMenuManager::ResetSelection();
    const bool offroad = state.range(0) == 1;
    MainMenuManager::SelectedMode =
        offroad ? UiModeSelection::Modes::OffroadFreeDrive : UiModeSelection::Modes::CityFreeDrive;
    if (state.range(0) != 0) {
      MainMenuManager::SelectedDayNightCycle = UiWeatherSelection::DayNightCycle::Night;
      MainMenuManager::SelectedWeather = UiWeatherSelection::Weather::Rainy;
    }
    wh::EngineOptions options;
    options.seed = 3;
    wh::Engine engine(options);
    wh::RegisterGameContent(engine);
    engine.Scenes().LoadSceneNow("GamePlayScenesManager");
    engine.RunFor(2.0);  // the level's scenes load, the bus spawns, traffic starts
    if (!engine.GetConsole().Execute("drive.follow-road", {"on"}).ok) {
      state.SkipWithError("no road-following driver in the level");
      break;
    }
    if (state.range(1) == 0) {
      if (wh::GameObject* people = wh::GameObject::Find("Environment/Pedestrians")) {
        people->SetActive(false);
      }
    }
    const auto start = std::chrono::steady_clock::now();
    engine.RunFor(kDriveSeconds);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += kDriveSeconds;
    cars = wh::TrafficManager::Instance ? wh::TrafficManager::Instance->ActiveCount() : 0;
    walkers = static_cast<int>(wh::PedestrianCrowd::Current().Agents().size());
  }
  state.counters["realtime_x"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["cars"] = cars;
  state.counters["walkers"] = walkers;
  MainMenuManager::ResetSelection();
}
BENCHMARK(BM_FreeDrive)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({0, 0})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

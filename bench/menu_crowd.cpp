// What the terminal's crowd of 60 (16 sitting, 20 standing, 24 walking) adds to a main-menu
// frame: the engine's frame headless (followers, animators, the standers' idles) and the whole
// 1280x720 frame in a window (under Xvfb: Mesa's llvmpipe), each against the same menu with
// no crowd, plus the heap allocations of a warm crowd frame. The window cases need a display:
// xvfb-run -a -s "-screen 0 1280x720x24" bench_menu_crowd. On a busy machine LP_NUM_THREADS=0
// keeps llvmpipe's drawing on the main thread, so the frame times compare like with like.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "content/GameContent.h"
#include "content/menu/MainMenuScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneBuild.h"
// The counting operator new, seen inlined next to the benchmarks' registrations, looks to GCC
// like a mismatch with the free in its own operator delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "support/CountedAllocations.h"
#include "support/WindowFrameBench.h"
#include "transport/MenuTerminalCivilians.h"

namespace {

constexpr const char* kMenuNoCrowd = "MainMenuNoCrowd";
// Filling the terminal takes some 430 frames (one draw a frame); warm up past that.
constexpr int kWarmupFrames = 700;

wh::MenuTerminalCivilians* Crowd() {
  wh::GameObject* o = wh::GameObject::Find("MainMenu/MenuScenery/MenuTerminalCivilians");
  return o ? o->GetComponent<wh::MenuTerminalCivilians>() : nullptr;
}

// The main menu as the game builds it, with the crowd's counts set to nobody before it starts.
void RegisterMenuWithoutCrowd(wh::Engine& engine) {
  engine.Scenes().Register(kMenuNoCrowd, [](wh::Scene& scene) {
    wh::BuildMainMenuScene(scene);
    wh::SceneBuild::WhenActivated([] {
      wh::MenuTerminalCivilians* crowd = Crowd();
      if (!crowd) return;
      crowd->_maxSittingPassengersAllowed = 0;
      crowd->_maxStandingPassenghersAllowed = 0;
      crowd->_maxWalkingPassengersAllowed = 0;
    });
  });
}

double headlessMedian[2] = {0, 0}, windowMedian[2] = {0, 0};

void MenuHeadless(benchmark::State& state, bool withCrowd) {
  wh::Log::SetConsoleEnabled(false);
  wh::Engine engine;
  engine.GetInput().SetScreenSize(1280, 720);
  wh::RegisterGameContent(engine);
  RegisterMenuWithoutCrowd(engine);
  engine.Scenes().LoadSceneNow(withCrowd ? "MainMenu" : kMenuNoCrowd);
  engine.RunFrames(kWarmupFrames);
  if (withCrowd && (!Crowd() || !Crowd()->IsFilled())) {
    state.SkipWithError("the crowd did not fill the terminal during the warm-up");
    return;
  }
  if (Crowd()) {
    int shown = 0;
    for (auto* list : {&Crowd()->_spawnedSittingPassenegers, &Crowd()->_spawnedStandingPassengers,
                       &Crowd()->_spawnedWalkingPassenegers}) {
      for (const auto& p : *list) shown += p && p->ActiveInHierarchy();
    }
    state.counters["people_shown"] = shown;
  }
  std::vector<double> seconds;
  seconds.reserve(static_cast<size_t>(state.max_iterations));
  const long allocationsBefore = bench_support::gAllocations.load();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.RunFrame();
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds.push_back(s);
    state.SetIterationTime(s);
  }
  const long allocations = bench_support::gAllocations.load() - allocationsBefore;
  std::sort(seconds.begin(), seconds.end());
  headlessMedian[withCrowd] = seconds[seconds.size() / 2];
  state.counters["median_us"] = headlessMedian[withCrowd] * 1e6;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_MenuHeadlessNoCrowd(benchmark::State& state) {
  MenuHeadless(state, false);
}
void BM_MenuHeadlessCrowd60(benchmark::State& state) {
  MenuHeadless(state, true);
}
void BM_MenuWindowNoCrowd1280x720(benchmark::State& state) {
  windowMedian[0] = bench_support::MeasureWindowFrames(
      state, kMenuNoCrowd, kWarmupFrames,
      [](wh::Engine& engine, wh::GlRenderer&) { RegisterMenuWithoutCrowd(engine); });
}
void BM_MenuWindowCrowd601280x720(benchmark::State& state) {
  windowMedian[1] = bench_support::MeasureWindowFrames(state, "MainMenu", kWarmupFrames);
}

BENCHMARK(BM_MenuHeadlessNoCrowd)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuHeadlessCrowd60)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuWindowNoCrowd1280x720)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuWindowCrowd601280x720)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (headlessMedian[0] > 0.0 && headlessMedian[1] > 0.0) {
    std::printf("headless menu frame with the crowd / without (median): %.2f (+%.0f us)\n",
                headlessMedian[1] / headlessMedian[0],
                (headlessMedian[1] - headlessMedian[0]) * 1e6);
  }
  if (windowMedian[0] > 0.0 && windowMedian[1] > 0.0) {
    std::printf("1280x720 menu frame with the crowd / without (median): %.2f (+%.1f ms)\n",
                windowMedian[1] / windowMedian[0], (windowMedian[1] - windowMedian[0]) * 1e3);
  }
  return 0;
}

// Shared by the window frame-time benchmarks: opens a 1280x720 window (under Xvfb this is
// Mesa's llvmpipe), loads a scene, warms it up and times whole frames (events, engine frame,
// drawing, GPU finish), reporting the median and the last frame's drawing statistics.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/render/gl/GameWindow.h"
#include "platform/render/gl/GlRenderer.h"

namespace bench_support {

// `setup` runs once the window is open, before the scene loads (to register a scene of the
// benchmark's own or set the renderer up). Returns the median frame time in seconds.
using WindowSetup = std::function<void(wh::Engine&, wh::GlRenderer&)>;

inline double MeasureWindowFrames(benchmark::State& state, const char* sceneName, int warmupFrames,
                                  const WindowSetup& setup = {}) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return 0.0;
  }
  wh::Log::SetConsoleEnabled(false);
  wh::EngineOptions options;
  options.headless = false;
  wh::Engine engine(options);
  wh::RegisterGameContent(engine);
  wh::WindowOptions windowOptions;
  windowOptions.vsync = false;
  std::string error;
  auto window = wh::GameWindow::Open(engine, windowOptions, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return 0.0;
  }
  if (setup) setup(engine, window->Renderer());
  engine.Scenes().LoadSceneNow(sceneName);
  auto frame = [&] {
    window->PumpEvents();
    window->BeginFrame();
    engine.RunFrame(1.0 / 60.0);
    window->EndFrame();
    window->WaitForGpu();
  };
  for (int i = 0; i < warmupFrames; ++i) frame();  // uploads, settling, particle build-up

  std::vector<double> seconds;
  seconds.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    seconds.push_back(s);
    state.SetIterationTime(s);
  }
  std::sort(seconds.begin(), seconds.end());
  const auto& stats = window->Renderer().LastFrame();
  const double median = seconds.empty() ? 0.0 : seconds[seconds.size() / 2];
  state.counters["median_ms"] = median * 1000.0;
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["visible"] = stats.visibleObjects;
  state.counters["meshes"] = stats.meshesDrawn;
  state.counters["particles"] = stats.particles;
  state.counters["size"] = window->DrawableWidth() * 10000.0 + window->DrawableHeight();
  return median;
}

}  // namespace bench_support

// Instructions per frame of the proving ground (or --scene) in a window, counted by callgrind:
// warms up, zeroes the counters, runs --frames frames (engine frame, drawing, interface, GPU
// finish) and dumps the counts, which bench/frame_instructions.sh divides by the frame count. Meant
// for Mesa's llvmpipe with one thread under Xvfb, where drawing runs on the CPU and callgrind sees
// it all. Outside valgrind it prints the median frame time instead, and the time from start-up
// (main) to the end of the first drawn frame.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// Callgrind's client requests: no-ops outside valgrind.
#include <valgrind/callgrind.h>

#include "content/GameContent.h"
#include "content/lookbook/LookBookScene.h"
#include "content/proving/ProvingGroundScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GameWindow.h"
#include "platform/render/gl/GlRenderer.h"
#include "state/MainMenuManager.h"
#include "support/CityBenchScene.h"

namespace {

// Command-line settings with the values used when a flag is absent. The ranges are enforced by the
// checks in main, not here, so a new default has to lie within them by hand.
struct Options {
  int frames = 10;
  int warmup = 60;
  int width = 1280, height = 720;
  float renderScale = 1.0f;
  bool reference = false;
  bool noShadows = false;
  std::string time = "Day", weather = "Dry";
  std::string scene = wh::kProvingGroundSceneName;
};

// Turns the two text options into the menu's static selection. It only handles the values that
// differ from the reset state, so Day and Dry fall through and keep what ResetSelection leaves.
// main calls it before loading the scene.
void Select(const Options& o) {
  using wh::MainMenuManager;
  using wh::UiWeatherSelection;
  MainMenuManager::ResetSelection();
  if (o.time == "Night")
    MainMenuManager::SelectedDayNightCycle = UiWeatherSelection::DayNightCycle::Night;
  if (o.weather == "Rainy") MainMenuManager::SelectedWeather = UiWeatherSelection::Weather::Rainy;
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before anything else, so first_frame_ms includes argument parsing, engine creation,
  // opening the window and loading the scene as well as the first frame itself.
  const auto started = std::chrono::steady_clock::now();
  Options o;
  CLI::App app{"Instructions (under callgrind) or time per proving-ground frame in a window"};
  // The lower bound of 1 also keeps the list of frame times from being empty when the median is
  // read from it.
  app.add_option("--frames", o.frames, "Frames counted")->check(CLI::Range(1, 10000));
  app.add_option("--warmup", o.warmup, "Frames run before counting")->check(CLI::Range(0, 10000));
  app.add_option("--width", o.width)->check(CLI::Range(64, 8192));
  app.add_option("--height", o.height)->check(CLI::Range(64, 8192));
  app.add_option("--render-scale", o.renderScale)->check(CLI::Range(0.5, 1.0));
  app.add_flag("--reference", o.reference,
               "Draw as before shader variants: one program with every feature, sky first");
  app.add_option("--time", o.time)->check(CLI::IsMember({"Day", "Night"}));
  app.add_option("--weather", o.weather)->check(CLI::IsMember({"Dry", "Rainy"}));
  app.add_flag("--no-shadows", o.noShadows, "Draw without the sun's shadows");
  app.add_option("--scene", o.scene, "A game scene by name, or CityBench (the batched bench city)");
  // This macro returns from main itself on a bad argument or --help, so nothing below runs in
  // those cases.
  CLI11_PARSE(app, argc, argv);

  const char* display = std::getenv("DISPLAY");
  // A DISPLAY that is set but empty counts as no display too.
  if (!display || !*display) {
    std::cerr << "frame_instructions: no display: run under xvfb-run\n";
    return 1;
  }
  wh::Log::SetConsoleEnabled(false);
  Select(o);
  wh::EngineOptions engineOptions;
  engineOptions.headless = false;
  wh::Engine engine(engineOptions);
  wh::RegisterGameContent(engine);
  wh::WindowOptions windowOptions;
  windowOptions.width = o.width;
  windowOptions.height = o.height;
  // With vsync on, a frame could wait for the display's refresh, and the median would show that
  // wait rather than the work.
  windowOptions.vsync = false;
  std::string error;
  // The window is declared after the engine it is given, so it is destroyed first when main
  // returns.
  auto window = wh::GameWindow::Open(engine, windowOptions, &error);
  if (!window) {
    std::cerr << "frame_instructions: " << error << "\n";
    return 1;
  }
  window->Renderer().SetRenderScale(o.renderScale);
  window->Renderer().SetAllFeaturesShading(o.reference);
  window->Renderer().SetShadows(!o.noShadows);
  // The bench city is registered here so that --scene CityBench can be found by name in the load
  // that follows.
  engine.Scenes().Register("CityBench",
                           [](wh::Scene&) { bench_support::CityBenchScene::Build(true); });
  if (!engine.Scenes().LoadSceneNow(o.scene)) {
    std::cerr << "frame_instructions: no scene named '" << o.scene << "'\n";
    // An unknown scene exits with 2, while a missing display or a window that fails to open exits
    // with 1.
    return 2;
  }
  // One complete frame, shared by warm-up and counting so both do the same work. The step is a
  // fixed 1/60 s whatever the real speed, so a slow run under valgrind advances the game by as
  // much per frame as a fast one. Waiting for the GPU at the end keeps drawing work inside the
  // frame that issued it.
  auto frame = [&] {
    window->PumpEvents();
    window->BeginFrame();
    engine.RunFrame(1.0 / 60.0);
    window->EndFrame();
    window->WaitForGpu();
  };
  // Runs apart from the warm-up loop so its end can be timed. It counts as the first warm-up
  // frame: --warmup 60 gives 1 + 59 frames, and --warmup 0 still runs this one.
  frame();
  const double firstFrameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  for (int i = 1; i < o.warmup; ++i) frame();

  std::vector<double> seconds;
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < o.frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // Dumped before the sorting and printing below, so neither enters the counts. The dump holds the
  // sum over all counted frames.
  CALLGRIND_DUMP_STATS_AT("counted frames");
  // Sorting puts the median in the middle. With 10 frames the index is 5, the sixth fastest, so an
  // even count takes the upper of the two middle values.
  std::sort(seconds.begin(), seconds.end());
  // Draw calls, triangles and programs come from the last frame alone and are not averages over
  // the run.
  const auto& stats = window->Renderer().LastFrame();
  std::cout << "frames " << o.frames << " size " << window->DrawableWidth() << "x"
            << window->DrawableHeight() << " drawn_at " << stats.renderWidth << "x"
            << stats.renderHeight << " draw_calls " << stats.drawCalls << " triangles "
            << stats.triangles << " shadow_draws " << stats.shadowDraws << " shadow_triangles "
            << stats.shadowTriangles << " programs " << stats.programs << " median_ms "
            << seconds[seconds.size() / 2] * 1000.0 << " first_frame_ms " << firstFrameMs << "\n";
  return 0;
}

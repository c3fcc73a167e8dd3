// Entry point: parse the command line, build the engine and the game's scenes, then run
// headless (the demo, timed runs), in a window, or either way for scripts.
#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/AutoplayRunner.h"
#include "app/CommandLine.h"
#include "app/DemoRunner.h"
#include "app/InputRecorder.h"
#include "app/ReplayRunner.h"
#include "app/WindowFrames.h"
#include "app/WindowRunner.h"
#include "content/GameContent.h"
#include "content/proving/ProvingGroundController.h"
#include "platform/audio/AudioCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"

namespace {

// The command line may preset what the menus would otherwise choose.
void ApplySelection(const wh::CommandLine& cli) {
  using wh::MainMenuManager;
  if (!cli.mode.empty()) MainMenuManager::SelectedMode = *wh::UiModeSelection::FromName(cli.mode);
  if (cli.level) MainMenuManager::LevelNo = *cli.level;
  if (!cli.weather.empty())
    MainMenuManager::SelectedWeather = *wh::UiWeatherSelection::WeatherFromName(cli.weather);
  if (!cli.timeOfDay.empty())
    MainMenuManager::SelectedDayNightCycle = *wh::UiWeatherSelection::CycleFromName(cli.timeOfDay);
  if (cli.view == "interior") wh::ProvingGroundController::StartInInterior = true;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// A scripted run; in a window (unless headless) every frame is drawn and the script may take
// screenshots. Frames last the fixed frame time either way, so a script sees the same game.
int RunScript(wh::Engine& engine, const wh::CommandLine& cli) {
  std::unique_ptr<wh::WindowFrames> window;
  if (!cli.headless) {
    std::string error;
    window = wh::WindowFrames::Open(engine, cli, &error);
    if (!window) {
      std::cerr << fmt::format("wheelhaven: {}\n", error);
      return 1;
    }
    // A scripted run clicks links to test them, not to open them on the tester's desktop.
    engine.App().SetUrlOpeningEnabled(false);
  }
  wh::ScriptRunner runner(engine, std::cout);
  wh::RegisterScriptExtensions(runner);
  if (window) {
    runner.SetScreenshotTaker(
        [&window](const std::filesystem::path& file) { return window->Screenshot(file); });
  }
  if (cli.script == "-") return runner.Run(std::cin, "stdin");
  std::ifstream file(cli.script);
  if (!file) {
    std::cerr << fmt::format("wheelhaven: --script: cannot read '{}': {}\n", cli.script,
                             std::strerror(errno));
    return wh::ScriptRunner::kExitMalformed;
  }
  return runner.Run(file, cli.script);
}

}  // namespace

int main(int argc, char** argv) {
  wh::CommandLine cli;
  if (auto exitCode = wh::ParseCommandLine(argc, argv, cli)) return *exitCode;
  ApplySelection(cli);
  if (!cli.replay.empty()) return wh::ReplayRunner::Run(cli, std::cout, std::cerr);

  // The demo always runs headless: its transcript must repeat exactly.
  if (cli.demo) cli.headless = true;
  if (!cli.headless && !HasDisplay()) {
    if (!cli.screenshot.empty()) {
      std::cerr << "wheelhaven: --screenshot needs a display (DISPLAY and WAYLAND_DISPLAY are "
                   "unset; try xvfb-run)\n";
      return 1;
    }
    std::cout << "wheelhaven: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running "
                 "headless\n";
    cli.headless = true;
    if (!cli.seconds) cli.seconds = 5.0;
  }
  if (cli.headless && !cli.screenshot.empty()) {
    std::cerr << "wheelhaven: --screenshot needs a window; it cannot be used with --headless\n";
    return 2;
  }

  wh::EngineOptions options;
  options.headless = cli.headless;
  options.frameTime = cli.frameTime;
  options.seed = cli.seed;
  options.dataDir = cli.dataDir;
  options.contentDir = cli.contentDir;
  options.persistentStore = true;
  wh::Engine engine(options);
  // Before anything runs, so the recording hears every input.
  wh::RecordingOnExit recording(engine, cli);
  if (std::string error;
      !cli.audioCapture.empty() && !wh::InstallAudioCapture(engine, cli.audioCapture, &error)) {
    std::cerr << fmt::format("wheelhaven: --audio-capture: {}\n", error);
    return 2;
  }
  wh::RegisterGameContent(engine);
  if (cli.offline) engine.App().SetInternetReachability(wh::NetworkReachability::NotReachable);

  // A level is played from its host scene, as the menu would open it.
  if ((cli.autoplay || cli.autoplayAll) && cli.scene.empty()) {
    cli.scene = wh::GameScenes::kGamePlayScenesManager;
  }
  const std::string startScene =
      cli.scene.empty() ? engine.Scenes().GetSceneByBuildIndex(0)->Name() : cli.scene;
  if (!engine.Scenes().GetSceneByName(startScene)) {
    std::string names;
    for (int i = 0; i < engine.Scenes().SceneCountInBuildSettings(); ++i) {
      names += (i ? ", " : "") + engine.Scenes().GetSceneByBuildIndex(i)->Name();
    }
    std::cerr << fmt::format("wheelhaven: --scene: unknown scene '{}' (scenes: {})\n", startScene,
                             names);
    return 2;
  }
  if (cli.demo) return wh::DemoRunner::Run(engine, std::cout, std::cerr);
  if (cli.autoplayAll) {
    if (!cli.headless) {
      std::cerr << "wheelhaven: --autoplay-all runs headless; add --headless\n";
      return 2;
    }
    return wh::AutoplayRunner::RunTour(engine, cli, std::cout, std::cerr);
  }
  if (cli.autoplay) {
    return cli.headless ? wh::AutoplayRunner::RunHeadless(engine, cli, std::cout, std::cerr)
                        : wh::AutoplayRunner::RunInWindow(engine, cli);
  }
  engine.Scenes().LoadSceneAsync(startScene);

  if (!cli.script.empty()) return RunScript(engine, cli);
  if (!cli.headless) return wh::WindowRunner::Run(engine, cli);
  if (cli.seconds) {
    engine.RunFor(*cli.seconds);
    std::cout << fmt::format("wheelhaven: ran {:.2f} s headless ({} frames)\n",
                             engine.GetClock().UnscaledTime(), engine.GetClock().FrameCount());
    return 0;
  }
  while (!engine.QuitRequested()) engine.RunFrame();
  return 0;
}

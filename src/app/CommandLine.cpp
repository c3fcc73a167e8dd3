// CLI11 does the parsing; its errors name the option and what was wrong with it.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace wh {

std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
  CLI::App app{"Wheelhaven: drive a bus through the city, off-road and into parking bays."};
  app.set_version_flag("--version", std::string("wheelhaven ") + WHEELHAVEN_VERSION);
  app.add_flag("--headless", out.headless, "Run without a window or audio device, with a fixed frame time");
  app.add_option("--script", out.script, "Run a scripted session from FILE ('-' for standard input) and exit with its result")
      ->type_name("FILE");
  app.add_flag("--demo", out.demo, "Headless: drive the demo lap on the proving ground, print its transcript and exit")
      ->excludes("--script");
  app.add_option("--data-dir", out.dataDir, "Keep progress in DIR instead of the user's data directory")
      ->type_name("DIR");
  app.add_option("--content-dir", out.contentDir, "Read tunable data from DIR")->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  app.add_option("--seed", out.seed, "Seed of the random generator (headless runs repeat for a seed)");
  app.add_option("--scene", out.scene, "Start in this scene instead of the start-up scene")->type_name("NAME");
  app.add_option("--seconds", out.seconds, "Headless: run this many seconds, then exit 0")
      ->type_name("N")->check(CLI::NonNegativeNumber);
  app.add_option("--frame-time", out.frameTime, "Headless: seconds per frame (default 1/60)")
      ->type_name("S")->check(CLI::Range(0.0001, 1.0));
  app.add_option("--mode", out.mode, "Play mode of the level")
      ->check(CLI::IsMember({"CityPickDrop", "CityFreeDrive", "OffroadPickDrop", "OffroadFreeDrive",
                             "BusParking", "SteeringOnlyParking"}));
  app.add_option("--level", out.level, "Level index within the mode (0 = the first level)")
      ->type_name("N")->check(CLI::Range(0, 1000));
  app.add_option("--weather", out.weather, "Weather of the level")->check(CLI::IsMember({"Rainy", "Dry"}));
  app.add_option("--time", out.timeOfDay, "Time of day of the level")->check(CLI::IsMember({"Day", "Night"}));
  app.add_option("--screenshot", out.screenshot, "Window: save a PNG of the frame to FILE, then exit")
      ->type_name("FILE");
  app.add_option("--screenshot-after", out.screenshotAfter, "Window: seconds before the screenshot (default 1)")
      ->type_name("S")->check(CLI::NonNegativeNumber);
  app.add_option("--view", out.view, "Camera view the proving ground starts in")
      ->check(CLI::IsMember({"chase", "interior"}));
  app.add_option("--width", out.windowWidth, "Window width in pixels (default 1280)")
      ->type_name("PX")->check(CLI::Range(64, 16384));
  app.add_option("--height", out.windowHeight, "Window height in pixels (default 720)")
      ->type_name("PX")->check(CLI::Range(64, 16384));
  app.add_flag("--fullscreen", out.fullscreen, "Start in full screen (F11 toggles)");
  app.add_flag("--no-vsync", out.noVsync, "Do not wait for the display's refresh");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    // --help and --version end with 0; every real error with 2.
    return code == 0 ? 0 : 2;
  }
  return std::nullopt;
}

}  // namespace wh

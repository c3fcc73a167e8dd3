// CLI11 does the parsing; its errors name the option and what was wrong with it. Every number
// is read once more by our own checks, which refuse NaN, infinities and overflow (CLI11's range
// checks let NaN through).
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/core/NumberParsing.h"
#include "platform/render/RenderScale.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentSdk.h"

namespace wh {
namespace {

// Longest headless run and screenshot delay one command line may ask for.
constexpr double kMaximumSeconds = 86400.0;
constexpr double kMaximumScreenshotDelay = 3600.0;

// An empty string accepts the value and any other text is the error message, as CLI11 expects of a
// validator. The lambda copies min and max because it runs inside app.parse, long after this
// function has returned.
CLI::Validator FiniteRange(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        auto value = ParseFiniteNumber(text);
        // Both ends count as valid: with 1 and 86400, "1" passes and "0.5" is refused. Text that
        // is no number leaves `value` empty and falls through to the message.
        if (value && *value >= min && *value <= max) return {};
        return fmt::format("must be a finite number from {} to {}, got '{}'", min, max, text);
      },
      fmt::format("NUMBER in [{} - {}]", min, max));
}

// The bounds are long long while the options store int. The largest bound used below is 16384, so
// a number that passes also fits its int; a wider range would need a wider field.
CLI::Validator WholeRange(long long min, long long max) {
  return CLI::Validator(
      [min, max](std::string& text) -> std::string {
        auto value = ParseWholeNumber(text);
        if (value && *value >= min && *value <= max) return {};
        return fmt::format("must be a whole number from {} to {}, got '{}'", min, max, text);
      },
      fmt::format("INT in [{} - {}]", min, max));
}

// Seeds have a validator of their own because they use the whole uint64_t range, whose upper half
// does not fit the long long of WholeRange. 18446744073709551615 passes; one more is refused as
// overflow.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
      uint64_t seed = 0;
      const char* end = text.data() + text.size();
      auto [ptr, ec] = std::from_chars(text.data(), end, seed);
      // from_chars reports overflow and text without a leading digit in `ec`, but stops quietly at
      // the first character it cannot use. "12x" gives 12 with `ptr` on the x, so only ptr == end
      // refuses it. The parsed seed is dropped here; CLI11 converts the text again for out.seed.
      if (!text.empty() && ec == std::errc() && ptr == end) return {};
      return fmt::format("must be a whole number from 0 to {}, got '{}'", UINT64_MAX, text);
    },
    "");

// A script must be a file we can read; "-" is standard input.
const CLI::Validator kReadableScript(
    [](std::string& path) -> std::string {
      // Tested before the file system is asked, or standard input would be refused for want of a
      // file named "-".
      if (path == "-") return {};
      std::error_code ec;
      // Opening a directory for reading can succeed on some platforms, so the open below would not
      // catch it. With the error_code overload a missing path does not throw; it counts as no
      // directory and the open reports the reason.
      if (std::filesystem::is_directory(path, ec)) {
        return fmt::format("'{}' is a directory, not a script", path);
      }
      std::ifstream file(path);
      if (!file) return fmt::format("cannot read '{}': {}", path, std::strerror(errno));
      return {};
    },
    "");

// The ads log is opened when the first ad call comes; a path it could never write is refused
// here rather than found out in the middle of a run.
const CLI::Validator kWritableFile(
    [](std::string& path) -> std::string {
      std::error_code ec;
      if (std::filesystem::is_directory(path, ec)) {
        return fmt::format("'{}' is a directory, not a file", path);
      }
      // Append mode keeps what an existing file holds, where a plain ofstream would empty it just
      // by checking. A file that does not exist yet is created, and stays even if a later option
      // is refused.
      std::ofstream file(path, std::ios::app);
      if (!file) return fmt::format("cannot write '{}': {}", path, std::strerror(errno));
      return {};
    },
    "");

}  // namespace

// Each option is bound to a field of `out`, so an option that is not given leaves the field's
// initial value. After the parse come the rules CLI11 cannot state, then the ads and consent
// choices are handed to their SDK classes. When an exit code is returned, `out` may be partly
// filled and those two have not been set.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
  CLI::App app{"Wheelhaven: drive a bus through the city, off-road and into parking bays."};
  app.set_version_flag("--version", std::string("wheelhaven ") + WHEELHAVEN_VERSION);
  app.add_flag("--headless", out.headless,
               "Run without a window or audio device, with a fixed frame time");
  app.add_option("--script", out.script,
                 "Run a scripted session from FILE ('-' for standard input) and exit with its "
                 "result; in a window unless --headless")
      ->type_name("FILE")
      ->check(kReadableScript);
  // excludes() with a name looks the option up at once and throws if it is not registered yet, so
  // --script must be added first; the same order binds the later excludes() calls. CLI11 records
  // an exclusion on both options, so one side states it.
  app.add_flag("--demo", out.demo,
               "Headless: drive the demo lap on the proving ground, print its transcript and exit")
      ->excludes("--script");
  auto* autoplay =
      app.add_flag("--autoplay", out.autoplay,
                   "Play the level chosen by --mode and --level with the mode's bot (headless: "
                   "as fast as it goes, a line per stop, exit 0 once completed)")
          ->excludes("--script")
          ->excludes("--demo");
  auto* autoplayAll =
      app.add_flag("--autoplay-all", out.autoplayAll,
                   "Headless: play every level of every mode in turn with the bots (free drive for "
                   "--free-drive-time), print a table and exit 0 only if every level completed")
          ->excludes("--script")
          ->excludes("--demo")
          ->excludes(autoplay);
  // Options of the bots' runs, taken by --autoplay and --autoplay-all alike.
  std::vector<CLI::Option*> botOptions;
  // The default in the help text is typed by hand and must be changed together with the field's
  // initializer in CommandLine.h; the other options that quote a default work the same way.
  botOptions.push_back(
      app.add_option("--autoplay-limit", out.autoplayLimit,
                     "Seconds of game time after which an unfinished autoplay fails (default 900)")
          ->type_name("S")
          ->check(FiniteRange(1.0, kMaximumSeconds)));
  botOptions.push_back(app.add_option("--free-drive-time", out.freeDriveTime,
                                      "Seconds of game time the bot drives a free-drive map for "
                                      "(default 300)")
                           ->type_name("S")
                           ->check(FiniteRange(1.0, kMaximumSeconds)));
  // The field is optional, so bus 0 differs from no choice at all. The check only bounds the
  // number; whether the garage holds such a bus is not looked at here.
  botOptions.push_back(app.add_option("--bus", out.bus,
                                      "The bus the bots drive, by its place in the garage (0 = the "
                                      "first); the stored selection is kept")
                           ->type_name("N")
                           ->check(WholeRange(0, 1000)));
  // Only the tour reads this, so needs() is enough and the option stays out of botOptions.
  app.add_option("--tour-levels", out.tourLevels,
                 "The tour plays only the first N levels of each mode")
      ->type_name("N")
      ->check(WholeRange(1, 1000))
      ->needs(autoplayAll);
  app.add_option("--data-dir", out.dataDir,
                 "Keep progress in DIR instead of the user's data directory")
      ->type_name("DIR");
  // Unlike --data-dir, which takes any text, this directory must already exist or the parse fails.
  app.add_option("--content-dir", out.contentDir, "Read tunable data from DIR")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  app.add_option("--seed", out.seed,
                 "Seed of the random generator (headless runs repeat for a seed)")
      ->type_name("N")
      ->check(kSeed);
  app.add_flag("--offline", out.offline,
               "Start with the network unreachable (app.network switches)");
  app.add_option("--scene", out.scene, "Start in this scene instead of the start-up scene")
      ->type_name("NAME");
  // Zero is accepted and is not the same as leaving the option out, which keeps the optional
  // empty.
  app.add_option("--seconds", out.seconds, "Run this many seconds, then exit 0")
      ->type_name("N")
      ->check(FiniteRange(0.0, kMaximumSeconds));
  // The lower bound stays above zero so that each frame moves time forward; at 0.0001 one
  // simulated second takes 10000 frames.
  app.add_option("--frame-time", out.frameTime,
                 "Headless and scripted runs: seconds per frame (default 1/60)")
      ->type_name("S")
      ->check(FiniteRange(0.0001, 1.0));
  // IsMember compares exactly, so "buspark" or "busparking" is refused. It runs only on a given
  // value, which is why the empty default passes.
  app.add_option("--mode", out.mode, "Play mode of the level")
      ->check(CLI::IsMember({"CityPickDrop", "CityFreeDrive", "OffroadPickDrop", "OffroadFreeDrive",
                             "BusParking", "SteeringOnlyParking"}));
  app.add_option("--level", out.level, "Level index within the mode (0 = the first level)")
      ->type_name("N")
      ->check(WholeRange(0, 1000));
  app.add_option("--weather", out.weather, "Weather of the level")
      ->check(CLI::IsMember({"Rainy", "Dry"}));
  app.add_option("--time", out.timeOfDay, "Time of day of the level")
      ->check(CLI::IsMember({"Day", "Night"}));
  auto* screenshot = app.add_option("--screenshot", out.screenshot,
                                    "Window: save a PNG of the frame to FILE, then exit")
                         ->type_name("FILE")
                         ->excludes("--script");
  // The pointer from --screenshot is kept for this line: a delay without a screenshot is an error.
  app.add_option("--screenshot-after", out.screenshotAfter,
                 "Window: seconds before the screenshot (default 1)")
      ->type_name("S")
      ->check(FiniteRange(0.0, kMaximumScreenshotDelay))
      ->needs(screenshot);
  app.add_option("--view", out.view, "Camera view the proving ground starts in")
      ->check(CLI::IsMember({"chase", "interior"}));
  app.add_option("--width", out.windowWidth, "Window width in pixels (default 1280)")
      ->type_name("PX")
      ->check(WholeRange(64, 16384));
  app.add_option("--height", out.windowHeight, "Window height in pixels (default 720)")
      ->type_name("PX")
      ->check(WholeRange(64, 16384));
  app.add_flag("--fullscreen", out.fullscreen, "Start in full screen (F11 toggles)");
  app.add_flag("--no-vsync", out.noVsync, "Do not wait for the display's refresh");
  // The limits come from RenderScale, so a change there reaches the command line as well.
  app.add_option("--render-scale", out.renderScale,
                 "Window: draw the 3D view at this share of the window's size and stretch it "
                 "(the interface stays sharp); overrides the stored setting for this run")
      ->type_name("S")
      ->check(FiniteRange(RenderScale::kMin, RenderScale::kMax));
  app.add_flag("--reference-shading", out.referenceShading,
               "Window: draw with the slow all-features shader and the sky first, to compare "
               "pictures with the usual drawing");
  app.add_option("--audio-capture", out.audioCapture,
                 "Record the mixed sound of the run to this WAV file (headless runs too)")
      ->type_name("FILE.wav");
  app.add_option("--ads", out.ads,
                 "Ads: normal, off (none are served) or instant (served at once, closed after "
                 "one frame)")
      ->check(CLI::IsMember({"normal", "off", "instant"}));
  app.add_option("--ads-log", out.adsLog,
                 "Write every ad request, show and outcome to FILE as "
                 "JSON lines")
      ->check(kWritableFile);
  app.add_option("--record", out.record,
                 "Write the run's inputs, frame times and final state to FILE for --replay")
      ->type_name("FILE")
      ->check(kWritableFile)
      ->excludes("--demo")
      // The tour moves from level to level by itself, which no replay repeats.
      ->excludes("--autoplay-all");
  // The bots' options need no entry in this list: --tour-levels needs --autoplay-all, and the loop
  // after the parse refuses the others without a bot flag, both of which are excluded here.
  auto* replay =
      app.add_option("--replay", out.replay,
                     "Play a recorded run again headless (its level, seed and store; the player's "
                     "store is not touched), then print the bus's pose and the store")
          ->type_name("FILE")
          ->excludes("--record")
          ->excludes("--script")
          ->excludes("--demo")
          ->excludes("--autoplay")
          ->excludes("--autoplay-all")
          ->excludes("--mode")
          ->excludes("--level")
          ->excludes("--weather")
          ->excludes("--time")
          ->excludes("--seed")
          ->excludes("--scene");
  app.add_flag("--expect-final", out.expectFinal,
               "With --replay: exit 1, naming the difference, unless the run ends as recorded")
      ->needs(replay);
  app.add_option("--consent", out.consent,
                 "Consent to ads and usage statistics: stored (ask once, then remember), ask "
                 "(forget the stored choice and ask), granted or denied (this run only); "
                 "default stored in a window, granted for headless, scripted and screenshot runs")
      ->check(CLI::IsMember({"stored", "ask", "granted", "denied"}));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive as exceptions too. exit() prints the text or the error and
    // returns CLI11's own code, which differs by kind of error.
    int code = app.exit(e);
    // --help and --version end with 0; every real error with 2.
    return code == 0 ? 0 : 2;
  }
  // needs() would demand both flags at once, while either will do, so the rule is checked by hand.
  // count() sees that an option was given even when its value equals the default: --autoplay-limit
  // 900 alone is refused.
  for (CLI::Option* option : botOptions) {
    if (option->count() > 0 && !out.autoplay && !out.autoplayAll) {
      std::cerr << fmt::format("{} requires --autoplay or --autoplay-all\n", option->get_name());
      return 2;
    }
  }
  // The ad network is made when the game first calls the SDK; it takes these then.
  ads::AdNetwork::SetRunOptions(
      {ads::AdsSettings::ParseMode(out.ads).value_or(ads::AdsSettings::Mode::Normal), out.adsLog});
  // Empty means the option was not given, so an explicit choice wins: --headless --consent ask
  // stays "ask", while --headless alone becomes "granted" and a plain start "stored".
  if (out.consent.empty()) {
    const bool unattended =
        out.headless || !out.script.empty() || !out.screenshot.empty() || out.demo || out.autoplay;
    out.consent = unattended ? "granted" : "stored";
  }
  // The result is dereferenced unchecked, which relies on the text being one of the four words of
  // --consent. A word added there must be known to ParseRunConsent too.
  consent::ConsentSdk::SetRunOptions(*consent::ParseRunConsent(out.consent));
  return std::nullopt;
}

}  // namespace wh

// The executable's command line and scripted runs from outside: every bad value ends the run
// with exit 2 and a message naming what was wrong, before anything runs; a script's bad console
// values fail its line. Each run is bounded, so a value that would hang the game fails here.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::Execute;
using test::Quote;

// One row of the table: a command line, the exit code it must give and a piece of text that must
// occur in its output. The text is looked up as a substring, so a row can quote just the part that
// matters, such as "got '1e400'".
struct Case {
  // The three words are replaced wherever they occur, also as the start of a longer path such as
  // DIR/missing.whs, so a row must not use them in capitals for anything else.
  const char* args;    // SCRIPT, DIR and FILE stand for the fixture's paths
  // Null writes no file and leaves the script of an earlier row in place, so a row that names
  // SCRIPT needs its own text here.
  const char* script;  // the text of SCRIPT, when the case has one
  // 2 for a command line or script refused up front, 1 for a run that started and then failed, 0
  // for one that went through.
  int exitCode;
  const char* message;
};

// Works on its own copy of the arguments and puts quoted paths in place of the words, one word
// after another. The temporary directory's path must not contain any of the words, since text
// already put in is searched again.
std::string Substituted(std::string args, const test::TempDir& dir) {
  auto replace = [&](const std::string& word, const std::filesystem::path& path) {
    // There is no step expression because each replacement removes the occurrence just found. The
    // search restarts at the front, so several uses of a word in one row are all replaced, and it
    // ends when none is left.
    for (size_t at; (at = args.find(word)) != std::string::npos;) {
      // Only the word itself is quoted. In DIR/missing/run.wav the rest of the path follows the
      // quoted directory directly, and the shell joins both into one argument.
      args.replace(at, word.size(), Quote(path));
    }
  };
  // The names here must match the files the test below creates: case.whs for each row with a
  // script, plain.txt once before the loop.
  replace("SCRIPT", dir / "case.whs");
  replace("DIR", dir.Path());
  replace("FILE", dir / "plain.txt");
  return args;
}

// Rows run in order, each as its own process, but they share one temporary directory and one data
// directory. The checks are EXPECTs, so a failing row does not keep the later ones from running.
TEST(CommandLineTest, BadValuesExit2NamingThemAndGoodOnesRun) {
  // Several values sit just outside a limit: 18446744073709551616 is one more than 64 unsigned
  // bits hold, 1001 and 63 miss their ranges by one, and 1e400 is beyond the largest double, about
  // 1.8e308.
  const Case cases[] = {
      {"--frame-time nan --demo", nullptr, 2,
       "--frame-time: must be a finite number from 0.0001 to 1, got 'nan'"},
      {"--frame-time nan --headless --script SCRIPT", "frames 1\n", 2,
       "--frame-time: must be a finite number"},
      {"--frame-time 0 --headless --seconds 1", nullptr, 2,
       "--frame-time: must be a finite number"},
      {"--frame-time 1e400 --headless --seconds 1", nullptr, 2, "got '1e400'"},
      {"--seconds nan", nullptr, 2,
       "--seconds: must be a finite number from 0 to 86400, got 'nan'"},
      {"--seconds inf --headless", nullptr, 2, "--seconds: must be a finite number"},
      {"--seconds -1 --headless", nullptr, 2, "--seconds: must be a finite number"},
      {"--screenshot x.png --screenshot-after nan", nullptr, 2,
       "--screenshot-after: must be a finite number"},
      {"--screenshot-after 2", nullptr, 2, "--screenshot-after requires --screenshot"},
      {"--seed -1", nullptr, 2, "--seed: must be a whole number from 0 to 18446744073709551615"},
      {"--seed 18446744073709551616", nullptr, 2, "--seed: must be a whole number"},
      {"--seed 1.5", nullptr, 2, "--seed: must be a whole number"},
      {"--level nan", nullptr, 2, "--level: must be a whole number from 0 to 1000, got 'nan'"},
      {"--level 1001", nullptr, 2, "--level: must be a whole number"},
      {"--width 1e3", nullptr, 2, "--width: must be a whole number from 64 to 16384"},
      {"--height 63", nullptr, 2, "--height: must be a whole number"},
      {"--render-scale 0.4 --headless --seconds 0", nullptr, 2,
       "--render-scale: must be a finite number from 0.5 to 1, got '0.4'"},
      {"--render-scale nan", nullptr, 2, "--render-scale: must be a finite number"},
      {"--render-scale 1.5", nullptr, 2, "--render-scale: must be a finite number"},
      {"--mode Flying", nullptr, 2, "--mode"},
      {"--weather Snowy", nullptr, 2, "--weather"},
      {"--view roof", nullptr, 2, "--view"},
      {"--ads sometimes", nullptr, 2, "--ads"},
      {"--ads-log DIR", nullptr, 2, "is a directory, not a file"},
      {"--ads-log DIR/missing/ads.jsonl", nullptr, 2, "cannot write"},
      {"--consent maybe", nullptr, 2, "--consent: maybe not in {stored,ask,granted,denied}"},
      {"--bogus", nullptr, 2, "--bogus"},
      {"--headless --seconds 0 --scene Atlantis", nullptr, 2, "--scene: unknown scene 'Atlantis'"},
      {"--content-dir FILE", nullptr, 2, "--content-dir"},
      {"--screenshot x.png --script SCRIPT", "frames 1\n", 2, "--script excludes --screenshot"},
      {"--headless --seconds 0 --audio-capture DIR/missing/run.wav", nullptr, 2,
       "--audio-capture: cannot create"},
      {"--headless --seconds 0 --audio-capture DIR", nullptr, 2, "--audio-capture: cannot create"},
      // A script must be a file that can be read.
      {"--headless --script DIR", nullptr, 2, "is a directory, not a script"},
      {"--headless --script DIR/missing.whs", nullptr, 2, "No such file or directory"},
      {"--headless --script FILE/inside.whs", nullptr, 2, "Not a directory"},
      {"--headless --script DIR/loop.whs", nullptr, 2, "Too many levels of symbolic links"},
      // Script lines are checked before anything runs.
      {"--headless --script SCRIPT", "frames 1\nwait nan\n", 2,
       "seconds must be a number from 0 to 86400"},
      {"--headless --script SCRIPT", "scene VehicleTestTrack\nexpect-speed Bus nan 1\n", 2,
       "MIN and MAX must be finite numbers"},
      {"--headless --script SCRIPT", "frames 1\nscreenshot shot.png\n", 2,
       "a screenshot needs a window"},
      // Console values are the console's to refuse: the line fails, the run goes no further.
      {"--headless --script SCRIPT", "scene Sandbox\nconsole sandbox.timescale inf\n", 1,
       "sandbox.timescale: \"inf\" is not a time scale"},
      {"--headless --script SCRIPT", "scene Sandbox\nconsole sandbox.timescale 1e9\n", 1,
       "is not a time scale"},
      {"--headless --script SCRIPT", "scene Sandbox\nconsole sandbox.timescale x\n", 1,
       "is not a time scale"},
      {"--headless --script SCRIPT", "scene Sandbox\nconsole vehicle.input throttle nan\n", 1,
       "vehicle.input: \"nan\" is not a finite number"},
      // The driver bot: its options, a mode no bot plays, and a level it cannot finish in time.
      {"--autoplay-limit 5", nullptr, 2, "--autoplay-limit requires --autoplay"},
      {"--autoplay --autoplay-limit nan", nullptr, 2, "--autoplay-limit: must be a finite number"},
      {"--autoplay --script SCRIPT", "frames 1\n", 2, "--script excludes --autoplay"},
      {"--headless --autoplay --mode CityFreeDrive --free-drive-time 5", nullptr, 0,
       "autoplay: CityFreeDrive level 0 completed after 5.0 s of game time"},
      {"--free-drive-time 5", nullptr, 2,
       "--free-drive-time requires --autoplay or --autoplay-all"},
      {"--bus 1", nullptr, 2, "--bus requires --autoplay or --autoplay-all"},
      {"--autoplay --bus -1", nullptr, 2, "--bus: must be a whole number from 0 to 1000"},
      {"--headless --autoplay --mode BusParking --bus 6", nullptr, 2,
       "--bus: there is no bus 6; the garage has 6 buses (0 CityBus, 1 Coach, 2 MidiBus, "
       "3 LongCityBus, 4 SchoolBus, 5 ElectricShuttle)"},
      {"--headless --autoplay-all --bus 1000", nullptr, 2, "--bus: there is no bus 1000"},
      {"--autoplay-all --autoplay", nullptr, 2, "--autoplay excludes --autoplay-all"},
      {"--autoplay --tour-levels 2", nullptr, 2, "--tour-levels requires --autoplay-all"},
      {"--autoplay-all --tour-levels 0", nullptr, 2, "--tour-levels: must be a whole number"},
      {"--headless --autoplay --mode CityPickDrop --level 1 --autoplay-limit 5", nullptr, 1,
       "no end of the level after 5 s of game time (driving to stop 1/3 "},
      // Recorded runs: a replay takes its level, seed and store from its file.
      {"--expect-final", nullptr, 2, "--expect-final requires --replay"},
      {"--replay FILE --mode BusParking", nullptr, 2, "--mode excludes --replay"},
      {"--replay FILE --seed 3", nullptr, 2, "--seed excludes --replay"},
      {"--record FILE --demo", nullptr, 2, "--demo excludes --record"},
      {"--record FILE --autoplay-all", nullptr, 2, "--autoplay-all excludes --record"},
      {"--record DIR --headless --seconds 1", nullptr, 2, "is a directory, not a file"},
      // Values at the ends of their ranges run.
      {"--headless --seconds 0.05 --frame-time 0.0001 --seed 18446744073709551615", nullptr, 0,
       "ran 0.05 s headless"},
      {"--headless --script SCRIPT", "scene Sandbox\nconsole sandbox.timescale 100\nwait 5\n", 0,
       "all passed"},
      {"--help", nullptr, 0, "screenshot"},
  };
  test::TempDir dir;
  // A regular file, so that a path below it, as in FILE/inside.whs, fails with "Not a directory"
  // instead of "No such file or directory".
  test::WriteFile(dir / "plain.txt", "not a directory");
  // The first argument is the target, and a relative target is resolved from the link's own
  // directory. The link therefore points at itself, and opening it fails with "Too many levels of
  // symbolic links".
  std::filesystem::create_symlink("loop.whs", dir / "loop.whs");
  for (const Case& c : cases) {
    if (c.script) test::WriteFile(dir / "case.whs", c.script);
    // A run that hangs is ended by timeout after 60 seconds with exit code 124. No row expects
    // that code, so the hang shows up as a failed row instead of blocking the test.
    const std::string command =
        fmt::format("timeout 60 {} --data-dir {} {}", Quote(WHEELHAVEN_BINARY), Quote(dir / "data"),
                    Substituted(c.args, dir));
    const test::CommandRun run = Execute(command);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    // A script that gets to its end prints "all passed", as the timescale 100 row expects. With
    // exit 2 that text must be missing, which shows the refusal did not come after a finished
    // script.
    if (c.exitCode == 2) {
      EXPECT_EQ(run.output.find("all passed"), std::string::npos) << c.args << "\n" << run.output;
    }
  }
}

// Kept out of the table because it needs a file with its permissions taken away, and because it
// has to be skipped for root.
TEST(CommandLineTest, AnUnreadableScriptExits2WithTheReason) {
  // The effective user counts here, since file permissions are checked against it and the started
  // program inherits it.
  if (geteuid() == 0)
    GTEST_SKIP() << "root reads every file; the other unreadable paths are covered above";
  test::TempDir dir;
  const auto script = dir / "locked.whs";
  // The script's text is valid, so the permissions are the one thing left to refuse.
  test::WriteFile(script, "frames 1\n");
  // This has to follow the write, as mode 0 shuts out the file's owner too.
  chmod(script.c_str(), 0);
  const test::CommandRun run =
      Execute(fmt::format("timeout 60 {} --headless --data-dir {} --script {}",
                          Quote(WHEELHAVEN_BINARY), Quote(dir / "data"), Quote(script)));
  EXPECT_EQ(run.exitCode, 2) << run.output;
  // Exit 2 alone could come from any refused option; the system's own error text ties it to the
  // locked file.
  EXPECT_NE(run.output.find("Permission denied"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace wh

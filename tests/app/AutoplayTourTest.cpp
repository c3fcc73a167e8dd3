// The bots' tour from outside, cut down to the first level of each mode and a short free drive:
// one row per level with the rotating conditions, the totals, an exit code that names each
// level that did not complete, and a lent bus that leaves the player's own selection alone.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/CommandRun.h"
#include "support/TempDir.h"

namespace wh {
namespace {

using test::Execute;
using test::Quote;

test::CommandRun Tour(const test::TempDir& dir, const std::string& args) {
  return Execute(
      fmt::format("timeout 120 {} --headless --data-dir {} --autoplay-all --tour-levels 1 {}",
                  Quote(WHEELHAVEN_BINARY), Quote(dir / "data"), args));
}

// The row of a level: mode, level, conditions and result, as the table lines them up.
std::regex Row(const std::string& mode, const std::string& conditions, const std::string& result) {
  return std::regex(fmt::format(R"((^|\n){} +0  {} +{} )", mode, conditions, result));
}

TEST(AutoplayTourTest, ALevelPastTheLimitFailsTheTourByName) {
  // City level 0 ends after about 134 s of game time, off-road level 0 after about 150 s.
  test::TempDir dir;
  const test::CommandRun run = Tour(dir, "--autoplay-limit 140 --free-drive-time 150");
  const std::string& out = run.output;
  EXPECT_EQ(run.exitCode, 1) << out;
  EXPECT_TRUE(std::regex_search(out, Row("CityPickDrop", "Day Dry    ", "completed"))) << out;
  EXPECT_TRUE(std::regex_search(out, Row("OffroadPickDrop", "Night Dry  ", "FAILED"))) << out;
  EXPECT_TRUE(std::regex_search(out, Row("BusParking", "Day Rainy  ", "completed"))) << out;
  EXPECT_TRUE(std::regex_search(out, Row("SteeringOnlyParking", "Night Rainy", "completed")))
      << out;
  // Free drive has no goal: it is driven for its time, past the limit, and the bus gets
  // somewhere.
  EXPECT_TRUE(
      std::regex_search(out, Row("CityFreeDrive", "Day Dry    ",
                                 "drove (0\\.[1-9]|[1-9][0-9]*\\.[0-9]) km +0\\$ +150\\.0")))
      << out;
  EXPECT_TRUE(
      std::regex_search(out, Row("OffroadFreeDrive", "Night Dry  ",
                                 "drove (0\\.[1-9]|[1-9][0-9]*\\.[0-9]) km +0\\$ +150\\.0")))
      << out;
  EXPECT_NE(out.find("tour: 6 levels, 3 of 4 with a goal completed"), std::string::npos) << out;
  EXPECT_NE(out.find("x real time); peak memory "), std::string::npos) << out;
  EXPECT_NE(out.find("--autoplay-all: OffroadPickDrop level 0 (Night Dry) failed: no end of the "
                     "level after 140 s of game time"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("CityPickDrop level 0 (Day Dry) failed"), std::string::npos) << out;
}

TEST(AutoplayTourTest, ALentBusPlaysEveryLevelAndTheStoredSelectionStays) {
  test::TempDir dir;
  const std::string script = fmt::format("{} --headless --data-dir {} --scene Sandbox --script -",
                                         Quote(WHEELHAVEN_BINARY), Quote(dir / "data"));
  // The player's selection: the school bus.
  ASSERT_EQ(
      Execute(fmt::format("printf 'store-set SelectedVehicle int 4\\n' | {}", script)).exitCode, 0);
  const test::CommandRun run = Tour(dir, "--bus 2 --seed 3 --free-drive-time 20");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("autoplay-all: bus 2 MidiBus, seed 3"), std::string::npos)
      << run.output;
  // The seed moves the rotation on: level 0 of the city is the fourth turn, night and rain.
  EXPECT_TRUE(std::regex_search(run.output, Row("CityPickDrop", "Night Rainy", "completed")))
      << run.output;
  EXPECT_NE(run.output.find("tour: 6 levels, 4 of 4 with a goal completed"), std::string::npos)
      << run.output;
  const test::CommandRun kept =
      Execute(fmt::format("printf 'expect-store SelectedVehicle 4\\n' | {}", script));
  EXPECT_EQ(kept.exitCode, 0) << kept.output;
}

}  // namespace
}  // namespace wh

/*
 * Plays a planned list of levels one after another in a single engine and prints a table row for
 * each. Run takes the stops from Plan and hands them to Play, which writes the stop into the
 * menu's shared selection, starts a bot, loads and runs the level, measures it and goes back to
 * the menu, so that the next level starts from there. A failed level does not end the tour: it is
 * kept, listed on `err` at the end, and turns the exit code to 1. A quit request ends the tour
 * after the current row.
 */
#include "app/AutoplayTour.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>

#include "content/autoplay/AutoplayBot.h"
#include "content/autoplay/FreeDriveBot.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Scene.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Cycle = UiWeatherSelection::DayNightCycle;
using Weather = UiWeatherSelection::Weather;

constexpr Modes kTourModes[] = {Modes::CityPickDrop, Modes::OffroadPickDrop, Modes::BusParking,
                                Modes::SteeringOnlyParking};
// Without a goal there are no levels to step through, so Plan adds each of these once, as level 0.
constexpr Modes kFreeDriveModes[] = {Modes::CityFreeDrive, Modes::OffroadFreeDrive};

// Memory held at this moment, in units of 1024 x 1024 bytes: 51200 pages of 4096 bytes give 200.
// Returns 0 when the file cannot be read.
double ResidentMb() {
  // statm: total and resident pages.
  std::ifstream statm("/proc/self/statm");
  long total = 0, resident = 0;
  if (!(statm >> total >> resident)) return 0.0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// The highest figure over the life of the process, so it suits the closing line and not a single
// level's row.
double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string LevelName(const AutoplayTour::Stop& stop) {
  return fmt::format("{} level {}", UiModeSelection::Name(stop.mode), stop.level);
}

std::string Conditions(const AutoplayTour::Stop& stop) {
  return fmt::format("{} {}", UiWeatherSelection::Name(stop.cycle),
                     UiWeatherSelection::Name(stop.weather));
}

// Failure is tested first, so a free drive that failed shows no distance. One that went 2500 m
// reads "drove 2.5 km".
std::string ResultText(const AutoplayTour::Row& row) {
  if (!row.result.completed) return "FAILED";
  if (!AutoplayTour::HasGoal(row.stop)) return fmt::format("drove {:.1f} km", row.distance / 1e3);
  return "completed";
}

// The wall time is zero for a level whose bot never started, and its row is printed all the same.
double Factor(double simulated, double wall) {
  return wall > 0.0 ? simulated / wall : 0.0;
}

// The column widths have to match those in PrintRow, or the headings drift off their figures.
void PrintHeader(std::ostream& out) {
  out << fmt::format("{:<19} {:>5}  {:<11} {:<14} {:>8} {:>7} {:>7} {:>7} {:>7}\n", "mode", "level",
                     "conditions", "result", "profit", "game s", "impacts", "x real", "RSS MB");
}

void PrintRow(std::ostream& out, const AutoplayTour::Row& row) {
  out << fmt::format("{:<19} {:>5}  {:<11} {:<14} {:>8} {:>7.1f} {:>7} {:>7.1f} {:>7.1f}\n",
                     UiModeSelection::Name(row.stop.mode), row.stop.level, Conditions(row.stop),
                     ResultText(row), FormatCashLevel(row.result.profit), row.result.gameSeconds,
                     row.result.impacts, Factor(row.simulated, row.wall), row.residentMb);
  // Shows each row as soon as its level ends, as the next one may take long.
  out.flush();
}

}  // namespace

// The same arguments give the same list. With 5 levels per mode it holds 4 x 5 + 2 = 22 stops.
std::vector<AutoplayTour::Stop> AutoplayTour::Plan(int levelsPerMode, uint64_t seed) {
  // Day dry, night dry, day rain, night rain, and round again, one level after the other.
  constexpr Cycle kCycles[] = {Cycle::Day, Cycle::Night};
  constexpr Weather kWeathers[] = {Weather::Dry, Weather::Rainy};
  std::vector<Stop> stops;
  auto add = [&](Modes mode, int level) {
    // The size is the index of the stop about to be added, so the seed shifts where the round of
    // four begins. Seed 1 starts at turn 1: cycle 1 % 2 is night, weather 1 / 2 is dry.
    const uint64_t turn = (seed + stops.size()) % 4;
    stops.push_back({mode, level, kCycles[turn % 2], kWeathers[turn / 2]});
  };
  for (Modes mode : kTourModes) {
    for (int level = 0; level < levelsPerMode; ++level) add(mode, level);
  }
  for (Modes mode : kFreeDriveModes) add(mode, 0);
  return stops;
}

bool AutoplayTour::HasGoal(const Stop& stop) {
  return !UiModeSelection::IsFreeDrive(stop.mode);
}

AutoplayTour::Row AutoplayTour::Play(const Stop& stop) {
  // Neither the bot's start nor the scene load is handed the stop, so the selection must be in
  // place before both.
  MainMenuManager::SelectedMode = stop.mode;
  MainMenuManager::LevelNo = stop.level;
  MainMenuManager::SelectedDayNightCycle = stop.cycle;
  MainMenuManager::SelectedWeather = stop.weather;
  Row row{stop, {}};
  std::string why;
  AutoplayBot* bot = AutoplaySession::Start(engine_, nullptr, &why);
  // Nothing has been loaded yet, so this return needs no way back to the menu; the times and the
  // distance stay at their defaults.
  if (!bot) {
    row.result.failure = why;
    return row;
  }
  // A replacing load, as a player's start of a level: whatever the last level left goes.
  engine_.Scenes().LoadSceneAsync(GameScenes::kGamePlayScenesManager);
  Clock& clock = engine_.GetClock();
  // The clock runs on from level to level, so this level's share is a difference.
  const double unscaledStart = clock.UnscaledTime();
  const auto start = std::chrono::steady_clock::now();
  // Free drive has no end to wait for: its limit is its drive.
  const double limit = HasGoal(stop) ? options_.limit : options_.freeDrive + 1.0;
  row.result = AutoplaySession::Run(engine_, *bot, limit, options_.freeDrive);
  row.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  row.simulated = clock.UnscaledTime() - unscaledStart;
  // Other bots give null here and leave the distance as it was.
  if (const auto* driver = dynamic_cast<const FreeDriveBot*>(bot)) {
    row.distance = driver->DistanceDriven();
  }
  // Taken before the bot and the level go, so the figure includes what the level holds.
  row.residentMb = ResidentMb();
  // The bot was made before a replacing load and is still in use after it, so loads do not remove
  // it; left alone it would still be there in the next level. Its distance has to be read before
  // this.
  engine_.Destroy(bot->gameObject);
  BackToMenu();
  return row;
}

void AutoplayTour::BackToMenu() {
  // The level's own way home (the end panel's home button), then the menu as a player sees it
  // before choosing the next level.
  if (GamePlayManager* level = GamePlayManager::Instance()) {
    level->UIClick("Home");
  } else {
    engine_.Scenes().LoadSceneAsync(GameScenes::kMainMenu);
  }
  // The frame count bounds the wait, so a menu that never comes up cannot hold the tour for good.
  for (int frame = 0; frame < kMenuFrames && !engine_.QuitRequested(); ++frame) {
    engine_.RunFrame();
    const Scene* active = engine_.Scenes().GetActiveScene();
    if (active && active->Name() == GameScenes::kMainMenu && active->IsLoaded() &&
        !GamePlayManager::Instance()) {
      // Jumps ahead so that only the settling frames remain. With limits of 600 and 30, a menu up
      // at frame 100 moves the count to 570, and frames 571 to 599 still run. The maximum keeps
      // later passes from setting the count back.
      frame = std::max(frame, kMenuFrames - kMenuSettleFrames);
    }
  }
}

int AutoplayTour::Run(std::ostream& out, std::ostream& err) {
  const std::vector<Stop> stops = Plan(options_.levelsPerMode, options_.seed);
  PrintHeader(out);
  std::vector<Row> failed;
  double gameSeconds = 0.0, simulated = 0.0;
  int goals = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const Stop& stop : stops) {
    const Row row = Play(stop);
    PrintRow(out, row);
    gameSeconds += row.result.gameSeconds;
    simulated += row.simulated;
    if (HasGoal(stop)) ++goals;
    // Copied whole, because the closing list needs the stop and the reason after this row is gone.
    if (!row.result.completed) failed.push_back(row);
    if (engine_.QuitRequested()) break;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Completed goals are the goals played less the failures that had one: 20 goals and 3 failures,
  // one of them a free drive, give 18 of 20.
  out << fmt::format(
      "tour: {} levels, {} of {} with a goal completed; {:.1f} s of game time ({:.1f} s "
      "simulated) in {:.1f} s wall ({:.1f}x real time); peak memory {:.1f} MB\n",
      stops.size(),
      goals -
          std::count_if(failed.begin(), failed.end(), [](const Row& r) { return HasGoal(r.stop); }),
      goals, gameSeconds, simulated, wall, Factor(simulated, wall), PeakMb());
  out.flush();
  for (const Row& row : failed) {
    err << fmt::format("wheelhaven: --autoplay-all: {} ({}) failed: {}\n", LevelName(row.stop),
                       Conditions(row.stop), row.result.failure);
  }
  return failed.empty() ? 0 : 1;
}

}  // namespace wh

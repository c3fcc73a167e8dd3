// `--autoplay-all`: the bots' tour. Every level of every mode is played in turn in one process,
// each from a fresh load of the level's scenes as a player would start it, with the conditions
// rotating day and night, dry and rain; free drive is driven for a while. A row of the table is
// printed as each level ends, then the totals: game time, wall time, the real-time factor and
// the peak memory.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "content/autoplay/AutoplaySession.h"
#include "state/UiModeSelection.h"
#include "state/UiWeatherSelection.h"

namespace wh {

class Engine;

class AutoplayTour {
 public:
  static constexpr int kLevelsPerMode = 10;

  struct Options {
    int levelsPerMode = kLevelsPerMode;
    double limit = AutoplaySession::kDefaultLimit;  // game seconds before a level has failed
    double freeDrive = AutoplaySession::kDefaultFreeDrive;
    uint64_t seed = 0;  // shifts where the rotation of conditions begins
  };

  struct Stop {
    UiModeSelection::Modes mode;
    int level = 0;
    UiWeatherSelection::DayNightCycle cycle;
    UiWeatherSelection::Weather weather;
  };

  struct Row {
    Stop stop;
    AutoplayResult result;
    double distance = 0.0;   // m the bus drove (free drive)
    double simulated = 0.0;  // s of unscaled game time, the paused end panel included
    double wall = 0.0;
    double residentMb = 0.0;  // memory in use when the level ended
  };

  // The tour's levels in the order they are played: pick-and-drop in the city and off-road,
  // both parking modes, then both free-drive maps.
  static std::vector<Stop> Plan(int levelsPerMode, uint64_t seed);
  // Whether the stop's level has a goal the bot must reach (free drive has none).
  static bool HasGoal(const Stop& stop);

  AutoplayTour(Engine& engine, Options options) : engine_(engine), options_(options) {}
  // Plays the tour; 0 when every level with a goal completed, 1 naming each that did not.
  int Run(std::ostream& out, std::ostream& err);

 private:
  // Frames the way back to the menu may take at most, and the menu's frames once it is there.
  static constexpr int kMenuFrames = 600;
  static constexpr int kMenuSettleFrames = 10;

  Row Play(const Stop& stop);
  void BackToMenu();

  Engine& engine_;
  Options options_;
};

}  // namespace wh

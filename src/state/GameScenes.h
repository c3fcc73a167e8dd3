// The scenes of the game by name, and the rule by which mode and time of day pick the scenes
// of a level.
#pragma once

#include "state/UiModeSelection.h"
#include "state/UiWeatherSelection.h"

namespace wh {

class GameScenes {
 public:
  static constexpr const char* kMainMenu = "MainMenu";
  static constexpr const char* kGamePlayScenesManager = "GamePlayScenesManager";
  static constexpr const char* kPickDropEnvScenesManager = "PickDropEnvScenesManager";
  static constexpr const char* kOffroadPickDropScenesManager = "OffroadPickDropScenesManager";
  static constexpr const char* kParkingScenesManager = "ParkingScenesManager";
  static constexpr const char* kCitySceneDay = "CitySceneDay";
  static constexpr const char* kCitySceneNight = "CitySceneNight";
  static constexpr const char* kOffroadSceneDay = "OffroadSceneDay";
  static constexpr const char* kOffroadSceneNight = "OffroadSceneNight";
  static constexpr const char* kParkingSceneDay = "ParkingSceneDay";
  static constexpr const char* kParkingSceneNight = "ParkingSceneNight";

  // The mode-manager scene added by the level manager; unknown values fall back to the city's.
  static const char* ModeManagerScene(UiModeSelection::Modes mode);
  // The environment scene added by the mode manager.
  static const char* EnvironmentScene(UiModeSelection::Modes mode,
                                      UiWeatherSelection::DayNightCycle cycle);
};

}  // namespace wh

/*
 * Maps a level's mode and time of day to scene names, testing offroad, then parking, with the city
 * scenes as the fallback.
 */
#include "state/GameScenes.h"

namespace wh {

const char* GameScenes::ModeManagerScene(UiModeSelection::Modes mode) {
  if (UiModeSelection::IsOffroad(mode)) return kOffroadPickDropScenesManager;
  if (UiModeSelection::IsParking(mode)) return kParkingScenesManager;
  return kPickDropEnvScenesManager;
}

const char* GameScenes::EnvironmentScene(UiModeSelection::Modes mode,
                                         UiWeatherSelection::DayNightCycle cycle) {
  // Any value other than Day picks a night scene: an offroad mode at night gives
  // "OffroadSceneNight".
  const bool day = cycle == UiWeatherSelection::DayNightCycle::Day;
  if (UiModeSelection::IsOffroad(mode)) return day ? kOffroadSceneDay : kOffroadSceneNight;
  if (UiModeSelection::IsParking(mode)) return day ? kParkingSceneDay : kParkingSceneNight;
  return day ? kCitySceneDay : kCitySceneNight;
}

}  // namespace wh

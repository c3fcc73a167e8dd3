// The main menu's manager and the selection the menus hand to a level. It sits with the shared
// state because every level subsystem reads the selection; the static fields live as long as
// the process and are never stored.
#pragma once

#include "platform/core/Behaviour.h"
#include "state/UiModeSelection.h"
#include "state/UiWeatherSelection.h"

namespace wh {

class LevelSelection;

class MainMenuManager : public Behaviour {
 public:
  static inline UiModeSelection::Modes SelectedMode = UiModeSelection::Modes::CityPickDrop;
  static inline UiWeatherSelection::Weather SelectedWeather = UiWeatherSelection::Weather::Dry;
  static inline UiWeatherSelection::DayNightCycle SelectedDayNightCycle =
      UiWeatherSelection::DayNightCycle::Day;
  static inline int LevelNo = 0;
  static inline bool IsPlayOnceLevel = false;

  // Back to the values a fresh process starts with (tests).
  static void ResetSelection();

  static MainMenuManager* Instance() { return instance_; }

  // The level-selection list of the chosen mode.
  LevelSelection* SelectedLevelSelection = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline MainMenuManager* instance_ = nullptr;
};

}  // namespace wh

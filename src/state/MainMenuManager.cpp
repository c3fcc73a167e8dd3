#include "state/MainMenuManager.h"

namespace wh {

void MainMenuManager::ResetSelection() {
  SelectedMode = UiModeSelection::Modes::CityPickDrop;
  SelectedWeather = UiWeatherSelection::Weather::Dry;
  SelectedDayNightCycle = UiWeatherSelection::DayNightCycle::Day;
  LevelNo = 0;
  IsPlayOnceLevel = false;
}

void MainMenuManager::Awake() {
  instance_ = this;
}

void MainMenuManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace wh

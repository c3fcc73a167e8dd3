/*
 * Keeps one menu manager registered at a time, while the static selection outlives it.
 */
#include "state/MainMenuManager.h"

#include "platform/core/Engine.h"

namespace wh {

void MainMenuManager::ResetSelection() {
  SelectedMode = UiModeSelection::Modes::CityPickDrop;
  SelectedWeather = UiWeatherSelection::Weather::Dry;
  SelectedDayNightCycle = UiWeatherSelection::DayNightCycle::Day;
  LevelNo = 0;
  IsPlayOnceLevel = false;
}

void MainMenuManager::Awake() {
  if (instance_ && instance_ != this) {
    Engine::Current().Destroy(this);
    return;
  }
  instance_ = this;
}

void MainMenuManager::OnDestroy() {
  // A rejected duplicate also passes through here and must not clear the first manager's
  // registration.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace wh

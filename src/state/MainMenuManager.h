// The main menu's manager as every subsystem sees it: the selection the menus hand to a level
// and the calls other subsystems make into the menu (cash text, reward unlocks, garage view). It
// sits with the shared state because every level subsystem reads the selection; the static
// fields live as long as the process and are never stored. The menu itself (src/menu/) derives
// from it and fills in the calls.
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
  // Set while a panel animation runs or the garage close-up is shown; buttons are ignored then.
  bool _blockUiInteraction = false;

  // Calls from other subsystems; the plain manager (tests, no menu) does nothing.
  virtual void UpdateCashText() {}
  virtual void UnlockNextAdPartForCoins() {}
  virtual bool CheckIfGaragePanelIsOpened() const { return false; }
  virtual void VehicleView(bool on) { (void)on; }
  virtual void AutoComeOutVehicleView() {}
  virtual void LevelClick(int num) { LevelNo = num; }

 protected:
  // Registers the instance; a second manager destroys itself instead.
  void Awake() override;
  void OnDestroy() override;
  // Whether Awake kept this manager (false: it is a second one, on its way out).
  bool IsRegistered() const { return instance_ == this; }

 private:
  static inline MainMenuManager* instance_ = nullptr;
};

}  // namespace wh

// The main menu's manager: the stack of animated panels (main menu, mode, level, garage,
// weather, settings, store), the back and settings icon, the settings for controls and volumes,
// the cash text, and the hand-over to a level through the loading screen. The choices land in
// the selection fields of `MainMenuManager`, which it derives from so that every subsystem
// below the menu can reach it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "state/MainMenuManager.h"

namespace wh {

class Button;
class Image;
class ScrollRect;
class Slider;
class Text;
class UiModeSelection;
class UiWeatherSelection;
class VehicleManager;
class GarageCamera;
class GarageCamUiDrag;
class MenuTerminalCivilians;

class MainMenuFlow : public MainMenuManager {
 public:
  Ref<GameObject> _mainMenuPanel, _modeSelectionPanel, _levelSelectionPanel, _garagePanel,
      _settingsPanel, _weatherSelection, _storePanel;
  Ref<GameObject> _selectedModeLevelsPanel;
  Ref<GameObject> _iconBack, _iconSettings;
  Ref<Text> _panelsLabel, _cashText;
  Ref<GameObject> _playerBusesContainer;
  // The terminal's crowd, shown and hidden with the bus.
  Ref<MenuTerminalCivilians> _menuTerminalCivilians;
  // The garage; the select button's caption ("SELECT" or "DRIVE IT!") is also the manager's.
  Ref<VehicleManager> _vehicleManager;
  // The close-up camera draws only while the vehicle view is on.
  Ref<GarageCamera> _garageCamera;
  Ref<GarageCamUiDrag> _garageCamUiDrag;
  Ref<Text> _selectBtnText;

  // Settings.
  Ref<Image> _gameAudioBtn, _gameControlBtn;
  Ref<GameObject> _controls, _audios;
  Ref<Image> _buttons, _steering, _gyro;
  Color _yellowColor{1.0f, 0.74f, 0.21f, 1.0f};
  Color _grayColor{0.45f, 0.47f, 0.52f, 1.0f};
  Ref<Slider> _musicSlider, _soundSlider;

  Ref<GameObject> _loadingScreen;
  Ref<GameObject> _topFullSafetyBanner, _bottomLeftRecSafetyBanner;
  std::vector<Ref<Button>> _coinsAdPartBtns;
  Ref<ScrollRect> _modeSelectionScroll;
  Ref<GameObject> _obj;
  // Asked before the game quits when the back key is pressed on the main menu.
  Ref<GameObject> _quitPanel;

  // Button handlers.
  void UIBtnClick(std::string_view name);
  void SettingsPanelUiClick(std::string_view name);
  void ModeSelection(UiModeSelection* uiModeSelection);
  void LevelClick(int num) override;
  void WeatherSelection(UiWeatherSelection* uiWeatherSelection);
  void BackBtn();
  void OpenLink(const std::string& url);
  void MoreGamesFbEventOnClick();
  void MusicVolumeSliderInput(float value);
  void SoundVolumeSliderInput(float value);
  // The back key (Escape, the gamepad's B): back through the stack, and on the main menu the
  // question whether to quit.
  void BackKey();
  void QuitPanelClick(std::string_view name);

  // Calls from other subsystems.
  void UpdateCashText() override;
  void UnlockNextAdPartForCoins() override;
  bool CheckIfGaragePanelIsOpened() const override;
  void VehicleView(bool on) override;
  void AutoComeOutVehicleView() override;

  void ChangeControl(int n);
  void PlayUIPanelAnims(GameObject* disappearing, GameObject* appearing, bool forward);
  void UpdateDynamicEnvObjects(bool state);

  // For tests and the console.
  const std::vector<Ref<GameObject>>& OpenedPanels() const { return _openedPanelsStack; }
  GameObject* TopPanel() const;
  bool IsBackActive() const { return _isBackActive; }
  bool IsVehicleViewMode() const { return _isVehicleViewMode; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool Blocked() const;
  void ClickSound() const;
  void ShowBackIcon(bool back);
  void EndTransition();
  void SetTab(bool audio);
  static void PlayState(GameObject* o, std::string_view state);

  std::vector<Ref<GameObject>> _openedPanelsStack;
  Ref<GameObject> _panelToDisappear;
  bool _isBackActive = false;
  bool _isVehicleViewMode = false;
  RoutineHandle endTransition_;
};

}  // namespace wh

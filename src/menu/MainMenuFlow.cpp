/*
 * Runs the main menu: a stack of opened panels, the transitions between them and the choices that
 * lead to a level. Panel changes go through PlayUIPanelAnims, which blocks further clicks and
 * leaves it to EndTransition to hide the old panel and lift the block. BackBtn takes panels off
 * the stack and runs the same transition the other way. The garage's close-up uses the same block
 * and lifts it on leaving. Mode, level and weather are kept in the manager's fields, and the
 * weather choice starts the load.
 */
#include "menu/MainMenuFlow.h"

#include <algorithm>

#include "audio/ISoundManager.h"
#include "game/LoadingScreen.h"
#include "menu/GarageCamUiDrag.h"
#include "menu/GarageCamera.h"
#include "menu/LevelSelection.h"
#include "menu/UiPanelsSpecs.h"
#include "menu/VehicleManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ExternalLinks.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsInitializer.h"
#include "services/IAdsManager.h"
#include "services/RewardHandler.h"
#include "state/GameScenes.h"
#include "state/ProgressStore.h"
#include "state/UiModeSelection.h"
#include "state/UiWeatherSelection.h"
#include "transport/MenuTerminalCivilians.h"

namespace wh {
namespace {

// These captions also carry state: UIBtnClick compares the garage button's text with kSelect to
// decide where the button leads.
constexpr const char* kSelect = "SELECT";
constexpr const char* kDriveIt = "DRIVE IT!";

bool IsActive(const Ref<GameObject>& o) {
  return o && o->ActiveSelf();
}

}  // namespace

void MainMenuFlow::Awake() {
  MainMenuManager::Awake();
  // An instance the base class has not registered does nothing further, here or in Start.
  if (!IsRegistered()) return;
  if (_obj) _obj->SetActive(true);
}

void MainMenuFlow::Start() {
  if (!IsRegistered()) return;
  // A level left while paused can leave the clock stopped.
  Time::SetTimeScale(1.0f);
  KeyValueStore& store = Engine::Current().Store();
  // Has to come before the reads below, which on a first start depend on these defaults.
  ProgressStore::WriteFirstStartDefaults(store);
  // The root panel is put on the stack by hand, as no transition opens it. A stack of one is how
  // BackBtn and BackKey recognise the root.
  _openedPanelsStack.push_back(_mainMenuPanel);
  ShowBackIcon(false);
  UpdateCashText();
  ISoundManager* sounds = ISoundManager::Instance();
  const float music = store.GetFloat(ProgressStore::kMusicVolume);
  const float sound = store.GetFloat(ProgressStore::kSoundVolume);
  if (sounds) {
    sounds->AdjustMusicVolume(music);
    sounds->AdjustSoundVolume(sound);
  }
  ChangeControl(store.GetInt(ProgressStore::kControls));
  // Set without notifying, so that showing the stored volumes does not count as the player moving
  // the sliders.
  if (_musicSlider) _musicSlider->SetValueWithoutNotify(music);
  if (_soundSlider) _soundSlider->SetValueWithoutNotify(sound);
  if (sounds) {
    sounds->AdjustMusicVolume(music);
    sounds->AdjustSoundVolume(sound);
  }
  if (IsPlayOnceLevel) {
    // After a level opened for one play, the menu goes straight on to the mode choice. This needs
    // the main menu already on the stack, since the click puts the next panel on top of it.
    IsPlayOnceLevel = false;
    UIBtnClick("Play");
  }
  if (sounds) {
    sounds->EnableAudioListener(true);
    sounds->PlayMainMenuMusic();
    sounds->RainSound(false);
    sounds->StopNextStopAnnouncementCo();
  }
  if (IAdsManager* ads = IAdsManager::Instance()) {
    if (_topFullSafetyBanner) _topFullSafetyBanner->SetActive(true);
    if (_bottomLeftRecSafetyBanner) _bottomLeftRecSafetyBanner->SetActive(false);
    ads->HideAllBanners();
    ads->ShowFullAdaptiveBannerTop();
  }
}

bool MainMenuFlow::Blocked() const {
  // Set during a panel transition and throughout the garage's close-up; a reward in progress
  // blocks clicks as well.
  if (_blockUiInteraction) return true;
  RewardHandler* rewards = RewardHandler::Instance();
  return rewards && rewards->_rewardInProgress;
}

void MainMenuFlow::ClickSound() const {
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->PlayUiClick();
}

void MainMenuFlow::PlayState(GameObject* o, std::string_view state) {
  if (!o) return;
  if (auto* animator = o->GetComponent<Animator>()) animator->Play(state);
}

void MainMenuFlow::ShowBackIcon(bool back) {
  _isBackActive = back;
  // Both icons sit in one place on one button: the one going is switched off at once, so that
  // only one of them is ever drawn, and the one coming plays its appearing.
  GameObject* coming = back ? _iconBack.Get() : _iconSettings.Get();
  GameObject* going = back ? _iconSettings.Get() : _iconBack.Get();
  if (going) going->SetActive(false);
  if (coming && !coming->ActiveSelf()) {
    coming->SetActive(true);
    PlayState(coming, "Appear");
  }
}

GameObject* MainMenuFlow::TopPanel() const {
  return _openedPanelsStack.empty() ? nullptr : _openedPanelsStack.back().Get();
}

void MainMenuFlow::UpdateCashText() {
  if (_cashText) {
    _cashText->text = FormatCashMenu(Engine::Current().Store().GetInt(ProgressStore::kTotalCash));
  }
}

void MainMenuFlow::UIBtnClick(std::string_view name) {
  if (Blocked()) return;
  ClickSound();
  // The rating prompt opens over the main menu without a panel change, so the icon stays.
  if (name != "RateUs") ShowBackIcon(true);
  if (name == "Play") {
    PlayUIPanelAnims(_mainMenuPanel, _modeSelectionPanel, true);
  } else if (name == "Settings") {
    PlayUIPanelAnims(_mainMenuPanel, _settingsPanel, true);
  } else if (name == "Store") {
    // The store can be opened over different panels, so the one leaving is whichever is on top. If
    // it is already open, a second click must not put it on the stack again.
    if (!IsActive(_storePanel)) PlayUIPanelAnims(TopPanel(), _storePanel, true);
  } else if (name == "Garage") {
    PlayUIPanelAnims(_mainMenuPanel, _garagePanel, true);
    if (_selectBtnText) _selectBtnText->text = kSelect;
    if (_vehicleManager) _vehicleManager->SetVehicleSpecsBars();
  } else if (name == "GarageNext") {
    // "SELECT" means the garage was opened from the main menu, and the button returns there.
    // "DRIVE IT!" means a mode or level has been chosen, and the weather comes next. A missing
    // text counts as the latter.
    const bool select = _selectBtnText && _selectBtnText->text == kSelect;
    PlayUIPanelAnims(_garagePanel, select ? _mainMenuPanel.Get() : _weatherSelection.Get(), true);
    if (_vehicleManager) _vehicleManager->SetSelectedVehicle();
  } else if (name == "RateUs") {
    if (RewardHandler* rewards = RewardHandler::Instance()) rewards->ShowRateUsPanelCentre();
  }
}

void MainMenuFlow::ModeSelection(UiModeSelection* uiModeSelection) {
  if (Blocked() || !uiModeSelection) return;
  ClickSound();
  SelectedMode = uiModeSelection->GetMode();
  SelectedLevelSelection = uiModeSelection->GetMyLevelSelection();
  _selectedModeLevelsPanel = uiModeSelection->GetMyLevelsPanel();
  // A mode without a levels panel skips the level choice and goes straight to the garage.
  if (_selectedModeLevelsPanel) {
    PlayUIPanelAnims(_modeSelectionPanel, _levelSelectionPanel, true);
  } else {
    PlayUIPanelAnims(_modeSelectionPanel, _garagePanel, true);
    if (_selectBtnText) _selectBtnText->text = kDriveIt;
    if (_vehicleManager) _vehicleManager->SetVehicleSpecsBars();
  }
  AnalyticsInitializer::LogEventIfReady(
      fmt::format("Clicked_Mode_{}", UiModeSelection::Name(SelectedMode)));
}

void MainMenuFlow::LevelClick(int num) {
  if (Blocked()) return;
  // Counted from zero: LevelSelection passes the button's place among its siblings.
  LevelNo = num;
  PlayUIPanelAnims(_levelSelectionPanel, _garagePanel, true);
  if (_selectBtnText) _selectBtnText->text = kDriveIt;
  if (_vehicleManager) _vehicleManager->SetVehicleSpecsBars();
}

void MainMenuFlow::WeatherSelection(UiWeatherSelection* uiWeatherSelection) {
  if (!uiWeatherSelection) return;
  ClickSound();
  SelectedWeather = uiWeatherSelection->GetWeather();
  SelectedDayNightCycle = uiWeatherSelection->GetDayNightCycle();
  if (_loadingScreen) {
    _loadingScreen->SetActive(true);
    if (auto* loading = _loadingScreen->GetComponent<LoadingScreen>()) {
      loading->LoadScene(GameScenes::kGamePlayScenesManager, LoadSceneMode::Single, true);
    }
  }
  if (IAdsManager* ads = IAdsManager::Instance()) {
    ads->HideBottomLeftBanner();
    ads->ShowRectangleBannerBottomLeft();
  }
  AnalyticsInitializer::LogEventIfReady(
      fmt::format("Clicked_Weather_{}", UiWeatherSelection::Name(SelectedWeather)));
  AnalyticsInitializer::LogEventIfReady(
      fmt::format("Clicked_DayNight_{}", UiWeatherSelection::Name(SelectedDayNightCycle)));
}

// Either panel may be null. With `forward` the appearing panel goes on the stack; BackBtn passes
// false because it arranges the stack itself.
void MainMenuFlow::PlayUIPanelAnims(GameObject* disappearing, GameObject* appearing, bool forward) {
  if (appearing && appearing == _levelSelectionPanel.Get()) {
    // The level panel is shared by the modes, so the chosen mode's own list is switched on with it
    // and off again when it leaves.
    if (_selectedModeLevelsPanel) _selectedModeLevelsPanel->SetActive(true);
  } else if (appearing && (appearing == _mainMenuPanel.Get() || appearing == _garagePanel.Get())) {
    UpdateDynamicEnvObjects(true);
  } else if (appearing && appearing == _modeSelectionPanel.Get()) {
    if (_modeSelectionScroll) _modeSelectionScroll->SetHorizontalNormalizedPosition(0.0f);
  }
  if (disappearing && disappearing == _levelSelectionPanel.Get() && _selectedModeLevelsPanel) {
    _selectedModeLevelsPanel->SetActive(false);
  }
  if (appearing && _panelsLabel) {
    if (auto* specs = appearing->GetComponent<UiPanelsSpecs>())
      _panelsLabel->text = specs->GetPanelName();
  }
  _blockUiInteraction = true;
  // A panel still disappearing from an earlier transition is hidden at once, because the timer
  // that would have hidden it is stopped below.
  if (_panelToDisappear) _panelToDisappear->SetActive(false);
  if (disappearing) {
    _panelToDisappear = disappearing;
    PlayState(disappearing, "Disappear");
  }
  if (appearing) {
    appearing->SetActive(true);
    PlayState(appearing, "Appear");
    if (forward) _openedPanelsStack.push_back(appearing);
  }
  StopRoutine(endTransition_);
  if (disappearing) {
    // The leaving panel must carry UiPanelsSpecs: its clip length times EndTransition, and without
    // it nothing is scheduled to lift the block set above.
    if (auto* specs = disappearing->GetComponent<UiPanelsSpecs>()) {
      endTransition_ =
          Invoke([this] { EndTransition(); }, specs->GetDisappearAnimaitonClipLength());
    }
  }
}

void MainMenuFlow::EndTransition() {
  if (_panelToDisappear) _panelToDisappear->SetActive(false);
  // Checked after the old panel is hidden, so only panels that remain count. The bus and the
  // passengers thus stay visible until the animation is over, whereas PlayUIPanelAnims switches
  // them on before a panel appears.
  if (!IsActive(_garagePanel) && !IsActive(_mainMenuPanel)) UpdateDynamicEnvObjects(false);
  _panelToDisappear = nullptr;
  _blockUiInteraction = false;
}

void MainMenuFlow::UpdateDynamicEnvObjects(bool state) {
  // A bus that left mid-drive stands at the display point again.
  if (state && _playerBusesContainer && !_playerBusesContainer->ActiveSelf() && _vehicleManager)
    _vehicleManager->AdjustOnScreenVehiclePosition();
  if (_playerBusesContainer) _playerBusesContainer->SetActive(state);
  if (_menuTerminalCivilians) _menuTerminalCivilians->UpdatePassengersActivationState(state);
}

void MainMenuFlow::BackBtn() {
  if (_openedPanelsStack.empty()) return;
  // Comes before the block check, because the close-up holds the block itself and could not be
  // left otherwise.
  if (_isVehicleViewMode) {
    ClickSound();
    VehicleView(false);
    if (_garageCamUiDrag) _garageCamUiDrag->SetIsPressed(false);
    return;
  }
  if (_blockUiInteraction) return;
  ClickSound();
  // With the main menu alone on the stack there is nothing to go back to: as at the root.
  if (_isBackActive && _openedPanelsStack.size() > 1) {
    // From main menu, modes, garage, both upper entries come off, the garage gives way to the
    // modes, and the modes go back on, leaving main menu and modes. References are copied out
    // first, as popping destroys the entries.
    Ref<GameObject> top = _openedPanelsStack.back();
    _openedPanelsStack.pop_back();
    Ref<GameObject> below;
    if (!_openedPanelsStack.empty()) {
      below = _openedPanelsStack.back();
      _openedPanelsStack.pop_back();
    }
    PlayUIPanelAnims(top, below, false);
    // Leaving the garage without selecting brings the selected bus back into the bay.
    if (top == _garagePanel && _vehicleManager)
      _vehicleManager->ActiveSelectedVehicleOnGarageClose();
    if (below) _openedPanelsStack.push_back(below);
  } else {
    UIBtnClick("Settings");
  }
  // One panel left means the root, which shows the settings icon. If the settings have just been
  // opened the stack holds two, and the back icon stays.
  if (_openedPanelsStack.size() <= 1) ShowBackIcon(false);
}

// An open quit panel is closed first. At the root the key asks about quitting, where the on-screen
// button would open the settings; in other cases both do the same.
void MainMenuFlow::BackKey() {
  if (IsActive(_quitPanel)) {
    QuitPanelClick("Stay");
    return;
  }
  if (!_isVehicleViewMode && !_blockUiInteraction && _openedPanelsStack.size() == 1 && _quitPanel) {
    ClickSound();
    _quitPanel->SetActive(true);
    return;
  }
  BackBtn();
}

// Any answer closes the panel; only "Quit" ends the application.
void MainMenuFlow::QuitPanelClick(std::string_view name) {
  ClickSound();
  if (_quitPanel) _quitPanel->SetActive(false);
  if (name == "Quit") Engine::Current().App().Quit();
}

void MainMenuFlow::VehicleView(bool on) {
  if (_openedPanelsStack.empty()) return;
  auto labelParents = [this](bool show) {
    for (Text* t : {_panelsLabel.Get(), _cashText.Get()}) {
      if (t && t->transform->Parent()) t->transform->Parent()->gameObject->SetActive(show);
    }
  };
  if (on) {
    // Keeps the panel's buttons from answering while the close-up is on. BackBtn still works,
    // since it tests the view mode first.
    _blockUiInteraction = true;
    _isVehicleViewMode = true;
    if (_garageCamera) _garageCamera->isRendering = true;
    labelParents(false);
    PlayState(TopPanel(), "Disappear");
    ShowBackIcon(true);
  } else {
    _isVehicleViewMode = false;
    labelParents(true);
    PlayState(TopPanel(), "Appear");
    if (IsActive(_mainMenuPanel)) ShowBackIcon(false);
    if (_garageCamera) {
      _garageCamera->ChangeTarget(false);
      _garageCamera->isRendering = false;
    }
    _blockUiInteraction = false;
  }
}

void MainMenuFlow::AutoComeOutVehicleView() {
  // The player may have left the close-up by hand before the timer fires; without this check
  // BackBtn would then close the garage.
  if (_isVehicleViewMode) BackBtn();
}

bool MainMenuFlow::CheckIfGaragePanelIsOpened() const {
  return IsActive(_garagePanel);
}

// Claims the first button that can be pressed and hands the turn to the next one, wrapping round:
// with four buttons, index 3 leads to (3 + 1) % 4 = 0. If none can be pressed, nothing changes.
void MainMenuFlow::UnlockNextAdPartForCoins() {
  const size_t n = _coinsAdPartBtns.size();
  for (size_t i = 0; i < n; ++i) {
    Button* button = _coinsAdPartBtns[i].Get();
    if (!button || !button->interactable) continue;
    // The claimed mark is the last child of a button, so that order must be kept in the scene.
    auto mark = [](Button* b, bool claimed) {
      if (b && b->transform->ChildCount() > 0)
        b->transform->GetChild(b->transform->ChildCount() - 1)->gameObject->SetActive(claimed);
    };
    button->interactable = false;
    mark(button, true);
    Button* next = _coinsAdPartBtns[(i + 1) % n].Get();
    if (next) next->interactable = true;
    mark(next, false);
    return;
  }
}

void MainMenuFlow::OpenLink(const std::string& url) {
  if (Blocked()) return;
  ClickSound();
  ExternalLinks::Open(Engine::Current().App(), url);
}

void MainMenuFlow::MoreGamesFbEventOnClick() {
  AnalyticsInitializer::LogEventIfReady("Clicked_MoreGames");
}

}  // namespace wh

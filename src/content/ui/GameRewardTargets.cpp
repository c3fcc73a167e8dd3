/*
 * Tells the reward handler where the player is and passes each reward to the manager that can
 * grant it. No manager pointer is kept between calls, so each call looks its owner up afresh and
 * scenes may change in between. The grants that return bool give false when no owner is found and
 * true once the call has been handed on; the void ones quietly do nothing.
 */
#include "content/ui/GameRewardTargets.h"

#include <string_view>

#include "audio/ISoundManager.h"
#include "game/GamePlayManager.h"
#include "menu/LevelSelection.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "transport/PickDropScenesUIManager.h"

namespace wh {
namespace {

// A scene that is found but not yet loaded counts as absent, just like an unknown name.
bool SceneLoaded(std::string_view name) {
  const Scene* scene = Engine::Current().Scenes().GetSceneByName(name);
  return scene && scene->IsLoaded();
}

// Asks for the active scene, so a main menu that is merely loaded beside another active scene does
// not count.
bool MainMenuActive() {
  const Scene* active = Engine::Current().Scenes().GetActiveScene();
  return active && active->Name() == GameScenes::kMainMenu;
}

// Can be null even with the scene loaded, when the manager has no instance, so callers test the
// result.
GamePlayManager* Level() {
  return SceneLoaded(GameScenes::kGamePlayScenesManager) ? GamePlayManager::Instance() : nullptr;
}

// Null when the menu is not the active scene, has no manager, or has no level selection set.
LevelSelection* SelectedLevels() {
  MainMenuManager* menu = MainMenuActive() ? MainMenuManager::Instance() : nullptr;
  return menu ? menu->SelectedLevelSelection : nullptr;
}

}  // namespace

bool GameRewardTargets::InMainMenu() const {
  return MainMenuActive() && MainMenuManager::Instance();
}

bool GameRewardTargets::InLevel() const {
  return Level() != nullptr;
}

// Goes by the scene alone, so true does not promise a parking manager; ContinueOnCrash tests for
// that itself.
bool GameRewardTargets::InParkingLevel() const {
  return SceneLoaded(GameScenes::kParkingScenesManager);
}

bool GameRewardTargets::LevelCompletePanelOpen() const {
  GamePlayManager* level = Level();
  return level && level->GetCompletePanelActiveState();
}

// Unlike InMainMenu, this needs only the manager's instance and not the menu as active scene.
bool GameRewardTargets::GaragePanelOpen() const {
  MainMenuManager* menu = MainMenuManager::Instance();
  return menu && menu->CheckIfGaragePanelIsOpened();
}

void GameRewardTargets::RestartCommercialBreak() {
  if (GamePlayManager* level = Level())
    level->ResetComercialBrakePopup(false, level->CommercialBrakeTime);
}

void GameRewardTargets::RefreshMenuCash(bool unlockNextAdPart) {
  MainMenuManager* menu = MainMenuManager::Instance();
  if (!menu) return;
  menu->UpdateCashText();
  if (unlockNextAdPart) menu->UnlockNextAdPartForCoins();
}

bool GameRewardTargets::RefillFuel() {
  PickDropScenesUIManager* hud = SceneLoaded(GameScenes::kGamePlayScenesManager)
                                     ? PickDropScenesUIManager::Instance()
                                     : nullptr;
  if (!hud) return false;
  hud->RefillFuel();
  return true;
}

// The factor is passed on as given, with no range check here.
bool GameRewardTargets::MultiplyReward(int times) {
  GamePlayManager* level = Level();
  if (!level) return false;
  level->UpdateCashXAsReward(times);
  return true;
}

bool GameRewardTargets::UnlockLevel() {
  LevelSelection* levels = SelectedLevels();
  if (!levels) return false;
  levels->UnlockLevelThroughAd();
  return true;
}

bool GameRewardTargets::PlayLevelOnce() {
  LevelSelection* levels = SelectedLevels();
  if (!levels) return false;
  levels->UnlockLevelForPlayOnceThroughAd();
  return true;
}

bool GameRewardTargets::ContinueOnCrash() {
  ParkingModeGPManager* parking = ParkingModeGPManager::Instance();
  if (!parking) return false;
  parking->ContinueOnVehicleCrashAsReward();
  return true;
}

void GameRewardTargets::PlayInfoPanelSound() {
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->PlayInfoPanelSound();
}

void GameRewardTargets::PlaySuccessPanelSound() {
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->PlaySuccessPanelSound();
}

void GameRewardTargets::PlayUiClick() {
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->PlayUiClick();
}

}  // namespace wh

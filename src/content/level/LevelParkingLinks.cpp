/*
 * Passes parking's requests on to the level manager and the sound manager. Each call looks its
 * manager up afresh through Instance() and keeps no pointer, so this object holds no state of its
 * own. With no manager present, actions do nothing and queries return false or null.
 */
#include "content/level/LevelParkingLinks.h"

#include "audio/ISoundManager.h"
#include "game/GamePlayManager.h"

namespace wh {

bool LevelParkingLinks::HasLevelManager() {
  return GamePlayManager::Instance() != nullptr;
}

// The bus is read back through GetActivePlayer, so the spawn has to come first.
GameObject* LevelParkingLinks::SpawnBusPlayer(const Vector3& position, const Quaternion& rotation) {
  GamePlayManager* manager = GamePlayManager::Instance();
  if (!manager) return nullptr;
  manager->SpawnBusPlayer(position, rotation);
  return manager->GetActivePlayer();
}

GameObject* LevelParkingLinks::LevelActiveBus() {
  GamePlayManager* manager = GamePlayManager::Instance();
  return manager ? manager->GetActivePlayer() : nullptr;
}

void LevelParkingLinks::GamplayIsReady() {
  if (GamePlayManager* manager = GamePlayManager::Instance()) manager->GamplayIsReady();
}

// CrashPanel is tested as well, since a level may have none set.
void LevelParkingLinks::HideCrashPanel() {
  GamePlayManager* manager = GamePlayManager::Instance();
  if (manager && manager->CrashPanel) manager->CrashPanel->SetActive(false);
}

void LevelParkingLinks::UpdateUIOnTerminal(bool show) {
  if (GamePlayManager* manager = GamePlayManager::Instance()) manager->UpdateUIOnTerminal(show);
}

void LevelParkingLinks::LevelCompleted() {
  if (GamePlayManager* manager = GamePlayManager::Instance()) manager->LevelCompleted();
}

void LevelParkingLinks::StopCommercialBreak() {
  if (GamePlayManager* manager = GamePlayManager::Instance())
    manager->ResetComercialBrakePopup(true, 0.0);
}

// The wait is read from the manager at the call, as the driving display's own restart does.
void LevelParkingLinks::RestartCommercialBreak() {
  if (GamePlayManager* manager = GamePlayManager::Instance())
    manager->ResetComercialBrakePopup(false, manager->CommercialBrakeTime);
}

// Depends on the sound manager alone, so it works without a level manager.
void LevelParkingLinks::PlayReadyToParkSound() {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayReadyToParkSound();
}

void LevelParkingLinks::PlayGamePlayMusic() {
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayGamePlayMusic();
}

}  // namespace wh

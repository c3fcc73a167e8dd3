#include "content/level/LevelCollisionLinks.h"

#include "game/GamePlayManager.h"

namespace wh {

GameObject* LevelCollisionLinks::LevelActiveBus() {
  GamePlayManager* manager = GamePlayManager::Instance();
  return manager ? manager->GetActivePlayer() : nullptr;
}

void LevelCollisionLinks::ShowCrashPanel() {
  GamePlayManager* manager = GamePlayManager::Instance();
  if (manager && manager->CrashPanel) manager->CrashPanel->SetActive(true);
}

}  // namespace wh

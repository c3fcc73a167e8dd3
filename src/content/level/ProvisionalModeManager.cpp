/*
 * Asks the level manager for the bus before reporting the level ready; without a manager it logs a
 * warning and does neither.
 */
#include "content/level/ProvisionalModeManager.h"

#include "game/GamePlayManager.h"

namespace wh {

void ProvisionalModeManager::Start() {
  GamePlayManager* manager = GamePlayManager::Instance();
  if (!manager) {
    Log::Warning("Mode manager started without a level manager; nothing to spawn");
    return;
  }
  manager->SpawnBusPlayer(startPosition, Quaternion::Euler(0.0f, startYaw, 0.0f));
  manager->GamplayIsReady();
}

}  // namespace wh

/*
 * Calls the manager in two steps whose order matters: the level spawned in `Awake` holds the start
 * pose that `RequiredEnvironmentLoaded`, called from `Start`, needs to create the bus.
 */
#include "parking/AnonObjParking.h"

#include "parking/ParkingLevelLinks.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/core/GameObject.h"

namespace wh {

void AnonObjParking::Awake() {
  if (_obj) _obj->SetActive(true);
  if (ParkingModeGPManager* manager = ParkingModeGPManager::Instance()) manager->SpawnLevel();
}

void AnonObjParking::Start() {
  if (ParkingModeGPManager* manager = ParkingModeGPManager::Instance())
    manager->RequiredEnvironmentLoaded();
  if (ParkingLevelLinks* links = ParkingLevelLinks::Instance()) links->PlayGamePlayMusic();
}

}  // namespace wh

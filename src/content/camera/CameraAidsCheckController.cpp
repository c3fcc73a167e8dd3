/*
 * Start has the level manager spawn the bus, finds the rig through the scene registry, then adds
 * the warning camera to the bus and the see-through casts to the rig. The spawn has to come first,
 * because the bus is read back from the manager. The fly-in is set up only when an overview point
 * is given.
 */
#include "content/camera/CameraAidsCheckController.h"

#include "camera/CamMakeObjTransparent.h"
#include "camera/MoveCamTowardsPlayer.h"
#include "camera/Torv_Camera.h"
#include "content/camera/CollisionWarningCam.h"
#include "game/GamePlayManager.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {

void CameraAidsCheckController::Start() {
  GamePlayManager* manager = GamePlayManager::Instance();
  if (!manager) {
    Log::Error("The camera aids yard has no level manager; no bus is spawned");
    return;
  }
  manager->SpawnBusPlayer(Vector3::Zero(), Quaternion::Identity());
  GameObject* bus = manager->GetActivePlayer();
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Torv_Camera* rig = registry ? registry->activeCamera.Get() : nullptr;
  if (!bus || !rig) return;
  if (auto* input = bus->GetComponent<VehicleInput>()) input->ApplyExternalBrakes(1.0f);
  Engine::Current().Instantiate(CollisionWarningCamPrefab(), bus->transform);

  rig->gameObject->AddComponent<CamMakeObjTransparent>()->SetSphereCastValues(
      0.5f, 0.2f, 10.0f, seeThrough, seeThroughLayers);
  if (!overview) return;
  // The rig's own following must be off here, or it would compete with MoveCamTowardsPlayer for
  // the same transform.
  rig->SetEnabled(false);
  rig->transform->SetPositionAndRotation(overview->Position(), overview->Rotation());
  rig->gameObject->AddComponent<MoveCamTowardsPlayer>()->MoveCamBehindPlayer(
      rig->GetSmoothFollowCamBehindPlayerPosVector(), rig->GetSmoothFollowCamLookAtPlayerVector(),
      1.5f, 1.5f);
}

}  // namespace wh

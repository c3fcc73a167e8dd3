#include "camera/LookAtPlayer.h"

#include "camera/Torv_Camera.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

void LookAtPlayer::Update() {
  if (Transform* target = player.Get()) {
    const Vector3 towards = target->Position() - transform->Position();
    // Straight above or below there is no heading to face; keep the last one.
    if (towards.x == 0.0f && towards.z == 0.0f) return;
    Quaternion q = Quaternion::LookRotation(towards, Vector3::Up());
    // Only the turn about the vertical axis is kept.
    q.x = 0.0f;
    q.z = 0.0f;
    lookRotation = q.Normalized();
    transform->SetRotation(lookRotation);
    return;
  }
  if (Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull()) {
    if (Torv_Camera* rig = registry->activeCamera.Get()) player = rig->transform;
  }
}

}  // namespace wh

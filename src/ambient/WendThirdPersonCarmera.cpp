/*
 * Closes a share of the gap in heading and height each frame, then sits behind the target and
 * looks at its origin.
 */
#include "ambient/WendThirdPersonCarmera.h"

#include "platform/core/Angles.h"
#include "platform/core/Engine.h"

namespace wh {

void WendThirdPersonCarmera::LateUpdate() {
  if (!target && !targetName.empty()) {
    if (GameObject* found = GameObject::Find(targetName)) target = found->transform;
  }
  if (!target) return;
  const float dt = Time::DeltaTime();
  const Vector3 goal = target->Position();
  // At 60 frames a second the default share is 3.0 / 60 = 0.05, so a gap of 40 degrees shrinks by
  // 2.
  const float yaw =
      Mathf::LerpAngle(Yaw(transform->Forward()), Yaw(target->Forward()), rotationDamping * dt);
  const float y = Mathf::Lerp(transform->Position().y, goal.y + height, heightDamping * dt);
  Vector3 at = goal - Quaternion::Euler(0.0f, yaw, 0.0f) * Vector3::Forward() * distance;
  at.y = y;
  transform->SetPosition(at);
  transform->LookAt(goal);
}

}  // namespace wh

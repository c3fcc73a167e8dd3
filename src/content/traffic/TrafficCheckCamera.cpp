// Follows the bus without lag: the check is about the traffic, not the camera.
#include "content/traffic/TrafficCheckCamera.h"

#include "platform/core/GameObject.h"

namespace wh {

void TrafficCheckCamera::LateUpdate() {
  if (!target) return;
  Vector3 forward = target->Forward();
  forward.y = 0.0f;
  forward = forward.SqrMagnitude() > 1e-4f ? forward.Normalized() : Vector3::Forward();
  Vector3 eye = target->Position() - forward * distance + Vector3{0.0f, height, 0.0f};
  Vector3 look = target->Position() + forward * 12.0f;
  transform->SetPositionAndRotation(eye, Quaternion::LookRotation(look - eye));
}

}  // namespace wh

/*
 * Keeps yaw and pitch as running angles fed by the mouse, and late in the frame places the camera
 * behind the focus point along them.
 */
#include "ambient/WendThirdPersonCamera360.h"

#include "platform/core/Angles.h"
#include "platform/core/Engine.h"

namespace wh {

void WendThirdPersonCamera360::Start() {
  // Starts from the scene's heading, so that the view does not jump to yaw 0 on the first frame.
  x_ = Yaw(transform->Forward());
}

void WendThirdPersonCamera360::LateUpdate() {
  if (!target && !targetName.empty()) {
    if (GameObject* found = GameObject::Find(targetName)) target = found->transform;
  }
  if (!target) return;
  x_ += Input::GetAxis("Mouse X") * xSpeed;
  y_ = Mathf::Clamp(y_ - Input::GetAxis("Mouse Y") * ySpeed, yMinLimit, yMaxLimit);
  distance =
      Mathf::Clamp(distance - Input::GetAxis("Mouse ScrollWheel") * 5.0f, minDistance, maxDistance);
  const Quaternion rotation = Quaternion::Euler(y_, x_, 0.0f);
  const Vector3 focus = target->Position() + Vector3{0.0f, height, 0.0f};
  transform->SetPositionAndRotation(focus - rotation * Vector3::Forward() * distance, rotation);
}

}  // namespace wh

/*
 * Flies the rig from the input axes, keeping yaw and pitch in its own fields rather than reading
 * them back from the node. Activate takes both from the rig's current forward direction, so flight
 * begins from the view the previous mode left.
 */
#include "camera/CameraFree.h"

#include "platform/core/Angles.h"
#include "platform/core/Engine.h"

namespace wh {

void CameraFree::Activate(Transform* self, Transform*, const Vector3&) {
  if (!self) return;
  const Vector3 forward = self->Forward();
  m_yaw = Yaw(forward);
  // Euler x turns Forward downward, so it is the negative of the elevation.
  m_pitch = -Pitch(forward);
}

void CameraFree::Tick(Transform* self, Transform*, Transform*, const Vector3&, float deltaTime,
                      Transform*) {
  if (!self) return;
  m_yaw += Input::GetAxis("Mouse X") * lookSpeed;
  // Stopping at 85 degrees keeps the view short of straight up or down, where yaw and roll become
  // the same turn.
  m_pitch = Mathf::Clamp(m_pitch - Input::GetAxis("Mouse Y") * lookSpeed, -85.0f, 85.0f);
  const Quaternion rotation = Quaternion::Euler(m_pitch, m_yaw, 0.0f);
  const Vector3 move =
      rotation * Vector3(Input::GetAxis("Horizontal"), 0.0f, Input::GetAxis("Vertical"));
  self->SetPositionAndRotation(self->Position() + move * (moveSpeed * deltaTime), rotation);
}

}  // namespace wh

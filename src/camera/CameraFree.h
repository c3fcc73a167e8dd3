// A free-flying camera for looking around the scene: the movement axes fly it, the mouse turns
// it. The change-camera cycle never selects it; only a hot key set in the scene does.
#pragma once

#include "camera/CameraMode.h"

namespace wh {

class CameraFree : public CameraMode {
 public:
  // Metres per second at full axis.
  float moveSpeed = 12.0f;
  // Degrees per pixel of mouse movement.
  float lookSpeed = 0.25f;

  void Activate(Transform* self, Transform* target, const Vector3& targetOffset) override;
  void Tick(Transform* self, Transform* target, Transform* targetY, const Vector3& targetOffset,
            float deltaTime, Transform* orgtarget) override;

 private:
  float m_yaw = 0.0f;
  float m_pitch = 0.0f;
};

}  // namespace wh

// The LookAt view: the rig stands on one of the viewpoints mounted on the bus (the rig itself
// moves it from one to the next) and turns toward the bus with damping, zooming so that the bus
// fills a similar part of the picture from near and far viewpoints.
#pragma once

#include "camera/CameraMode.h"
#include "platform/core/Ref.h"

namespace wh {

class Camera;

class CameraLookAt : public CameraMode {
 public:
  // Rotation and zoom smoothing, per second.
  float damping = 6.0f;
  float minFieldOfView = 10.0f;
  float maxFieldOfView = 60.0f;
  // Radius of the bus as seen from a viewpoint; the zoom frames a sphere this big.
  float targetRadius = 5.0f;

  void Initialize(Transform* self, Transform* orgTarget) override;
  void Activate(Transform* self, Transform* target, const Vector3& targetOffset) override;
  void Tick(Transform* self, Transform* target, Transform* targetY, const Vector3& targetOffset,
            float deltaTime, Transform* orgtarget) override;
  void Deactivate(Transform* self, Transform* target, const Vector3& targetOffset) override;

 private:
  Ref<Camera> m_camera;
  float m_savedFieldOfView = 60.0f;
  float m_savedNearClipPlane = 0.3f;
  bool m_saved = false;
};

}  // namespace wh

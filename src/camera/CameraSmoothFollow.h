// The chase view, the rig's default: a fixed horizontal distance behind the bus, swinging after
// its heading (or, while reversing, its direction of travel) and its height with damping, aimed
// above the bus and pulled in front of anything between the bus and the camera.
#pragma once

#include "camera/CameraMode.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"

namespace wh {

class Camera;
class Torv_CarControllerV3;

class CameraSmoothFollow : public CameraMode {
 public:
  float distance = 10.0f;
  float height = 5.0f;
  // The aim point lies height * viewHeightRatio above the camera target.
  float viewHeightRatio = 0.5f;
  // Reverses the measured velocity: the camera goes ahead of the direction of travel.
  bool lookBehind = false;
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;
  // Swing after the direction of travel; off: after the bus's heading. The vehicle input turns
  // it on for reverse and off for drive.
  bool followVelocity = true;
  float velocityDamping = 5.0f;

  Quaternion currentRotation = Quaternion::Identity();

  void Initialize(Transform* self, Transform* orgTarget) override;
  void Reset(Transform* self, Transform* target, const Vector3& targetOffset) override;
  void Tick(Transform* self, Transform* target, Transform* targetY, const Vector3& targetOffset,
            float deltaTime, Transform* orgtarget) override;

  Vector3 GetLookAtPlayerVector(Transform* target, const Vector3& targetOffset,
                                Transform* orgtarget) const;
  // The undamped chase position; snaps the smoothing state to it and leaves the rig alone.
  Vector3 GetCamExactPositionBehindPlayer(Transform* target, Transform* targetY,
                                          const Vector3& targetOffset, Transform* orgtarget);

  const Vector3& SmoothVelocity() const { return m_smoothVelocity; }
  float SmoothTargetAngle() const { return m_smoothTargetAngle; }
  float SelfRotationAngle() const { return m_selfRotationAngle; }
  float SelfHeight() const { return m_selfHeight; }

 private:
  Vector3 WantedPosition(Transform* target, const Vector3& targetOffset) const;
  Vector3 PullIn(const Vector3& wanted, const Vector3& targetOffset, Transform* orgtarget);

  // The bus controller of the target, whose casts look past the bus itself.
  Ref<Torv_CarControllerV3> m_vehicle;
  Ref<Camera> m_camera;
  Vector3 m_smoothLastPos;
  Vector3 m_smoothVelocity;
  float m_smoothTargetAngle = 0.0f;
  float m_selfRotationAngle = 0.0f;
  float m_selfHeight = 0.0f;
};

}  // namespace wh

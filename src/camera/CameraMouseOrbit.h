// The orbit view: the camera circles the bus at a damped distance, turned by dragging across the
// screen or set to a given angle by the stop approach and the parking spot, and is kept in front
// of obstacles between the bus and the camera.
#pragma once

#include "camera/CameraMode.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace wh {

class Camera;
class Torv_CarControllerV3;
struct PointerEventData;

class CameraMouseOrbit : public CameraMode {
 public:
  // Wanted orbit radius.
  float distance = 10.0f;
  // Pitch limits, degrees.
  float minVerticalAngle = -20.0f;
  float maxVerticalAngle = 80.0f;
  // Drag sensitivities: degrees per thousand pixels.
  float horizontalSpeed = 5.0f;
  float verticalSpeed = 2.5f;
  float orbitDamping = 4.0f;
  float minDistance = 5.0f;
  float maxDistance = 50.0f;
  float distanceDamping = 4.0f;

  // SetViewConfig joins here with the bus's VInteriorSettings: distance = viewDistance,
  // minDistance = viewMinDistance, minVerticalAngle = viewMinHeight.

  void Initialize(Transform* self, Transform* orgTarget) override;
  // The orbit starts behind the bus, 20 degrees above; the rig calls it whenever it picks this
  // mode.
  void ResetMeFirst(Transform* orgTarget);
  void Reset(Transform* self, Transform* target, const Vector3& targetOffset) override;
  void Tick(Transform* self, Transform* target, Transform* targetY, const Vector3& targetOffset,
            float deltaTime, Transform* orgtarget) override;

  // One drag event of the drag area: its movement since the last event, in screen pixels.
  void Drag(const PointerEventData& pointerData);
  void Drag(const Vector2& delta);
  // Sets the orbit to `drag` = (yaw beyond the bus's own yaw, pitch), in degrees.
  void DragInstant(const Vector2& drag, Transform* orgTarget);

  float OrbitX() const { return m_orbitX; }
  float OrbitY() const { return m_orbitY; }
  float OrbitDistance() const { return m_orbitDistance; }

 private:
  // The bus controller of the target, whose casts look past the bus itself.
  Ref<Torv_CarControllerV3> m_vehicle;
  Ref<Camera> m_camera;
  float m_orbitX = 0.0f;
  float m_orbitY = 20.0f;
  float m_orbitDistance = 10.0f;
};

}  // namespace wh

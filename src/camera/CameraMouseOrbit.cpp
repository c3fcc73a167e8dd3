/*
 * Holds the orbit as a yaw, a pitch and a smoothed distance. The drag calls change just the
 * angles; Tick then limits the pitch, eases rotation and distance, and places the rig backward
 * from the bus root along the eased rotation. Reset fetches the bus controller that Tick needs for
 * its obstacle casts; without it, or with cameraCollisions off, the rig takes the full distance.
 */
#include "camera/CameraMouseOrbit.h"

#include "camera/Torv_Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEventData.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

// The orbit's starting pitch above the bus.
constexpr float kStartPitch = 20.0f;

float YawOf(const Transform* t) {
  return t->EulerAngles().y;
}

}  // namespace

void CameraMouseOrbit::Initialize(Transform* self, Transform* orgTarget) {
  m_camera = self ? self->GetComponentInChildren<Camera>(true) : nullptr;
  m_orbitDistance = distance;
  ResetMeFirst(orgTarget);
}

void CameraMouseOrbit::ResetMeFirst(Transform* orgTarget) {
  if (orgTarget) m_orbitX = YawOf(orgTarget);
  m_orbitY = kStartPitch;
}

void CameraMouseOrbit::Reset(Transform*, Transform* target, const Vector3&) {
  if (target) m_vehicle = target->GetComponent<Torv_CarControllerV3>();
}

void CameraMouseOrbit::Drag(const PointerEventData& pointerData) {
  Drag(pointerData.delta);
}

void CameraMouseOrbit::Drag(const Vector2& delta) {
  // At the default speed of 5, a drag of 200 pixels turns the orbit by 1 degree.
  m_orbitX += delta.x * horizontalSpeed / 1000.0f;
  m_orbitY -= delta.y * verticalSpeed / 1000.0f;
}

void CameraMouseOrbit::DragInstant(const Vector2& drag, Transform* orgTarget) {
  // With the bus at yaw 90, a drag.x of 30 sets the orbit to 120. The rig itself still eases there
  // over the following Ticks.
  m_orbitX = drag.x + (orgTarget ? YawOf(orgTarget) : 0.0f);
  m_orbitY = drag.y;
}

void CameraMouseOrbit::Tick(Transform* self, Transform*, Transform*, const Vector3& targetOffset,
                            float deltaTime, Transform* orgtarget) {
  if (!orgtarget || !self) return;
  // The drag calls leave the pitch unbounded, so it has to be limited here before it is used.
  m_orbitY = Mathf::Clamp(m_orbitY, minVerticalAngle, maxVerticalAngle);
  distance = Mathf::Clamp(distance, minDistance, maxDistance);
  // With damping 4 and a frame of 0.02 s, 8 percent of the remaining gap is closed.
  m_orbitDistance = Mathf::Lerp(m_orbitDistance, distance, distanceDamping * deltaTime);
  const Quaternion rotation = Quaternion::Slerp(
      self->Rotation(), Quaternion::Euler(m_orbitY, m_orbitX, 0.0f), orbitDamping * deltaTime);
  self->SetRotation(rotation);
  // Orbit the bus root, not the camera target, so the view turns about the bus's middle.
  const Vector3 p = orgtarget->Position() + targetOffset;
  if (m_vehicle && controller && controller->cameraCollisions) {
    const Vector3 b = rotation * Vector3::Back();
    if (m_camera) {
      const float nearClip = m_camera->nearClipPlane;
      // Half the near plane's height plus a margin of 0.05, so the sphere covers the picture's top
      // and bottom edges: a near clip of 0.3 at 60 degrees gives about 0.22.
      const float r = nearClip * Mathf::Tan(m_camera->fieldOfView * 0.5f * Mathf::kDeg2Rad) + 0.05f;
      const float s = m_vehicle->SphereRaycastOthers(p, b, r, m_orbitDistance - nearClip,
                                                     controller->collisionMask);
      self->SetPosition(p + b * s);
    } else {
      // With no camera there is no near plane to size a sphere from, so a plain line to the full
      // orbit point is tested.
      self->SetPosition(
          m_vehicle->RaycastOthers(p, p + b * m_orbitDistance, controller->collisionMask));
    }
    return;
  }
  self->SetPosition(p + rotation * Vector3(0.0f, 0.0f, -m_orbitDistance));
}

}  // namespace wh

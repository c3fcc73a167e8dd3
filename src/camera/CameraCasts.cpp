#include "camera/CameraCasts.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace wh {

void CameraCasts::SetVehicle(Transform* root) {
  m_root = root;
  m_body = root ? root->GetComponent<Rigidbody>() : nullptr;
}

void CameraCasts::DisableCollidersRaycast() {
  m_colliders.clear();
  m_colLayers.clear();
  if (!m_root) return;
  m_root->gameObject->GetComponentsInChildren<Collider>(m_colliders, true);
  for (Collider* c : m_colliders) {
    m_colLayers.push_back(c->gameObject->layer);
    c->gameObject->layer = Layers::kIgnoreRaycast;
  }
}

void CameraCasts::EnableCollidersRaycast() {
  // Restored in reverse, so an object with several colliders gets its first layer back.
  for (size_t i = m_colliders.size(); i-- > 0;) m_colliders[i]->gameObject->layer = m_colLayers[i];
}

float CameraCasts::SphereRaycastOthers(const Vector3& origin, const Vector3& direction,
                                       float radius, float maxDistance, uint32_t layerMask) {
  if (maxDistance <= 0.0f) return maxDistance;
  DisableCollidersRaycast();
  RaycastHit hit;
  // Trigger volumes (stops, cover areas) are no obstacle to the view.
  const bool found = Physics::SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                         QueryTriggerInteraction::Ignore);
  EnableCollidersRaycast();
  return found ? hit.distance : maxDistance;
}

Vector3 CameraCasts::RaycastOthers(const Vector3& from, const Vector3& to, uint32_t layerMask) {
  DisableCollidersRaycast();
  RaycastHit hit;
  const bool found = Physics::Linecast(from, to, hit, layerMask, QueryTriggerInteraction::Ignore);
  EnableCollidersRaycast();
  return found ? hit.point : to;
}

}  // namespace wh

/*
 * Casts past one vehicle by moving its colliders' objects to the ignored layer, querying physics
 * and putting the layers back before returning. SetVehicle gathers the colliders; m_colLayers runs
 * parallel to them and holds the saved layers between the disabling and enabling passes, which
 * therefore have to be called as a pair.
 */
#include "camera/CameraCasts.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace wh {

void CameraCasts::SetVehicle(Transform* root) {
  // Setting the same root again keeps the list gathered the first time.
  if (root == m_root.Get()) return;
  m_root = root;
  m_body = root ? root->GetComponent<Rigidbody>() : nullptr;
  m_colliders.clear();
  if (!root) return;
  std::vector<Collider*> found;
  root->gameObject->GetComponentsInChildren<Collider>(found, true);
  m_colliders.assign(found.begin(), found.end());
  m_colLayers.assign(m_colliders.size(), 0);
}

void CameraCasts::DisableCollidersRaycast() {
  for (size_t i = 0; i < m_colliders.size(); ++i) {
    if (Collider* c = m_colliders[i].Get()) {
      // For an object on layer 8 with two colliders, the first entry saves 8 and the second saves
      // kIgnoreRaycast, because the object has already been moved by then.
      m_colLayers[i] = c->gameObject->layer;
      c->gameObject->layer = Layers::kIgnoreRaycast;
    }
  }
}

void CameraCasts::EnableCollidersRaycast() {
  // Restored in reverse, so an object with several colliders gets its first layer back.
  for (size_t i = m_colliders.size(); i-- > 0;) {
    if (Collider* c = m_colliders[i].Get()) c->gameObject->layer = m_colLayers[i];
  }
}

float CameraCasts::SphereRaycastOthers(const Vector3& origin, const Vector3& direction,
                                       float radius, float maxDistance, uint32_t layerMask) {
  // A reach of zero or less comes back unchanged, with no cast and no layer touched.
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

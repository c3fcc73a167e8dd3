// The chase and orbit cameras' obstacle casts: a ray or a sphere cast that looks past the bus's
// own colliders by moving them to the layer casts ignore for the length of the cast.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace wh {

class Collider;
class Rigidbody;
class Transform;

class CameraCasts {
 public:
  // The bus whose own colliders the casts look past (null: none). Its colliders are gathered
  // here, once per bus, like the bus controller gathers its own at set-up.
  void SetVehicle(Transform* root);
  // Whether there is a bus to cast around: a root carrying a rigid body.
  bool HasVehicle() const { return static_cast<bool>(m_body); }

  // Distance to the first hit of a sphere cast, or maxDistance when nothing is hit.
  float SphereRaycastOthers(const Vector3& origin, const Vector3& direction, float radius,
                            float maxDistance, uint32_t layerMask);
  // The first hit point on the segment, or `to` when nothing is hit.
  Vector3 RaycastOthers(const Vector3& from, const Vector3& to, uint32_t layerMask);

 private:
  void DisableCollidersRaycast();
  void EnableCollidersRaycast();

  Ref<Transform> m_root;
  Ref<Rigidbody> m_body;
  std::vector<Ref<Collider>> m_colliders;
  std::vector<int> m_colLayers;
};

}  // namespace wh

// The Physics facade: forwards to the current engine's physics world.
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace wh::Physics {

// Even a read goes through Current(), which adds the physics world to the engine if it has none
// yet.
Vector3 gravity() {
  return PhysicsWorld::Current().gravity();
}
// The world also goes over its registered bodies again, so this costs more than storing a vector.
void SetGravity(const Vector3& g) {
  PhysicsWorld::Current().SetGravity(g);
}
bool queriesHitTriggers() {
  return PhysicsWorld::Current().queriesHitTriggers;
}
// Affects only later queries that leave the trigger choice at UseGlobal; an explicit choice is
// passed along with the query.
void SetQueriesHitTriggers(bool hit) {
  PhysicsWorld::Current().queriesHitTriggers = hit;
}

// The matrix lives in the engine's layers, not in the physics world; the world's pair filter reads
// it from there when it judges a pair.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  Engine::Current().GetLayers().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) {
  return Engine::Current().GetLayers().GetIgnoreLayerCollision(layer1, layer2);
}

// Passes a null hit, so the caller learns only whether something was struck.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction triggers, const Rigidbody* skipBody) {
  return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers,
                                         nullptr, skipBody);
}
// The hit moves from third place here to second to last in the world's call; keep that in mind
// when adding a parameter.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* skipBody) {
  return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit,
                                         skipBody);
}
// Unpacks the ray and goes through the overload above, so both forms share one path to the world.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction triggers, const Rigidbody* skipBody) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers, skipBody);
}
// Turns a segment into a ray with a length limit. From (0,0,0) to (3,0,4) the direction is (3,0,4)
// and the limit 5.
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
              QueryTriggerInteraction triggers, const Rigidbody* skipBody) {
  // The difference is not normalised, so stopping at the end point depends on the world measuring
  // maxDistance in units of length, not in multiples of the direction. Equal points give a zero
  // direction and a zero limit.
  const Vector3 d = end - start;
  return Raycast(start, d, hit, d.Magnitude(), layerMask, triggers, skipBody);
}
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                const Rigidbody* skipBody) {
  // The world takes the distance, mask and trigger choice before the hit, unlike this signature.
  return PhysicsWorld::Current().SphereCast(origin, radius, direction, maxDistance, layerMask,
                                            triggers, &hit, skipBody);
}
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* skipBody) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers,
                    skipBody);
}
// The box keeps one orientation for the whole sweep; the direction is given separately and does
// not turn it.
bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
             RaycastHit& hit, const Quaternion& orientation, float maxDistance, uint32_t layerMask,
             QueryTriggerInteraction triggers, const Rigidbody* skipBody) {
  return PhysicsWorld::Current().BoxCast(center, halfExtents, direction, orientation, maxDistance,
                                         layerMask, triggers, &hit, skipBody);
}
// Builds a new vector on each call. Code that queries every step can use the NonAlloc form and
// keep its own.
std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                     QueryTriggerInteraction triggers, const Rigidbody* skipBody) {
  std::vector<Collider*> results;
  // The returned count is dropped because the vector's size already carries it.
  PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, results, skipBody);
  return results;
}
int OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                          uint32_t layerMask, QueryTriggerInteraction triggers,
                          const Rigidbody* skipBody) {
  // The world clears the caller's vector before filling it, so earlier contents are lost but its
  // storage is reused.
  return PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, results,
                                               skipBody);
}
// As with the sphere form, each call returns a fresh vector that the caller owns; the Collider
// pointers in it are not owned.
std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                  const Quaternion& orientation, uint32_t layerMask,
                                  QueryTriggerInteraction triggers, const Rigidbody* skipBody) {
  std::vector<Collider*> results;
  PhysicsWorld::Current().OverlapBox(center, halfExtents, orientation, layerMask, triggers, results,
                                     skipBody);
  return results;
}
int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                       std::vector<Collider*>& results, const Quaternion& orientation,
                       uint32_t layerMask, QueryTriggerInteraction triggers,
                       const Rigidbody* skipBody) {
  // Orientation and results swap places between this signature and the world's.
  return PhysicsWorld::Current().OverlapBox(center, halfExtents, orientation, layerMask, triggers,
                                            results, skipBody);
}

}  // namespace wh::Physics

// Static access to the current engine's physics world: gravity, the layer collision matrix
// and the queries. Masks default to every layer but the ignore-raycast layer, which no query
// ever reports. A query given `skipBody` looks past every collider that moves with that body,
// which is how a vehicle casts from inside itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Layers.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/RaycastHit.h"

namespace wh {

// Only pointers to these two appear below, so callers need not include their headers to run a
// query.
class Collider;
class Rigidbody;

namespace Physics {

// The casts below default to this mask, the overlaps to kAllLayers.
inline constexpr uint32_t kDefaultRaycastLayers = Layers::kDefaultRaycastLayers;
// As the default of the overlaps it still does not bring in the ignore-raycast layer, which the
// world leaves out of its queries whatever the mask.
inline constexpr uint32_t kAllLayers = Layers::kAllLayers;

// Returned by value, so changing the result has no effect on the world; use SetGravity.
Vector3 gravity();
void SetGravity(const Vector3& gravity);
// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
bool queriesHitTriggers();
// Sets one flag for the whole world, so code that changes it for a single query must put it back;
// passing a trigger choice to that query avoids this.
void SetQueriesHitTriggers(bool hit);

// Passing false for `ignore` makes the two layers collide again.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

// The third argument is a distance. A layer mask passed there converts silently to float and
// becomes the range, so give maxDistance explicitly whenever a mask is needed.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::kInfinity,
             uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
             const Rigidbody* skipBody = nullptr);
// Chosen over the form above when the third argument is a RaycastHit; the distance then comes
// fourth and the mask fifth.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = Mathf::kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
             const Rigidbody* skipBody = nullptr);
// The ray supplies origin and direction; its length limit still comes from maxDistance, which is
// infinite by default.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::kInfinity,
             uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
             const Rigidbody* skipBody = nullptr);
// Has no maxDistance, since the two points fix the length, so the mask directly follows the hit.
bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
              uint32_t layerMask = kDefaultRaycastLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
              const Rigidbody* skipBody = nullptr);
// The radius sits between origin and direction here, but after the ray in the overload below.
bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                float maxDistance = Mathf::kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                const Rigidbody* skipBody = nullptr);
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::kInfinity,
                uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                const Rigidbody* skipBody = nullptr);
// Takes half extents: a box 2 m wide has 1 for that axis. Orientation comes before the distance,
// so a caller who wants a range must spell out the orientation too.
bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
             RaycastHit& hit, const Quaternion& orientation = Quaternion::Identity(),
             float maxDistance = Mathf::kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
             const Rigidbody* skipBody = nullptr);
// Returns the colliders found, or an empty vector. The pointers belong to the components and
// should not be kept beyond their lifetime.
std::vector<Collider*> OverlapSphere(
    const Vector3& position, float radius, uint32_t layerMask = kAllLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
    const Rigidbody* skipBody = nullptr);
// Returns how many colliders were found. The vector may still grow, so allocation stops only once
// its capacity is large enough for the results.
int OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                          uint32_t layerMask = kAllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                          const Rigidbody* skipBody = nullptr);
// To pass a mask, the orientation must be given first; use Quaternion::Identity() for an
// axis-aligned box.
std::vector<Collider*> OverlapBox(
    const Vector3& center, const Vector3& halfExtents,
    const Quaternion& orientation = Quaternion::Identity(), uint32_t layerMask = kAllLayers,
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
    const Rigidbody* skipBody = nullptr);
// Here `results` comes before the orientation, so that the orientation can keep its default.
int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                       std::vector<Collider*>& results,
                       const Quaternion& orientation = Quaternion::Identity(),
                       uint32_t layerMask = kAllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                       const Rigidbody* skipBody = nullptr);

}  // namespace Physics
}  // namespace wh

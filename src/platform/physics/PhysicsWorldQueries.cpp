// PhysicsWorld: ray, sphere and box casts and overlap queries.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace wh {

using namespace physics_detail;

// Turns the normal into the box's own frame, finds the axis it lies along and returns that axis
// from the box's rotation. Shapes other than boxes, and child indices outside the compound, get
// their normal back unchanged.
btVector3 physics_detail::ExactFaceNormal(const btCollisionObject* object, int child,
                                          const btVector3& normal) {
  const btCollisionShape* shape = object->getCollisionShape();
  btMatrix3x3 basis = object->getWorldTransform().getBasis();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (child < 0 || child >= compound->getNumChildShapes()) return normal;
    // A child box has its own rotation within the compound, so both rotations are combined before
    // the comparison.
    basis = basis * compound->getChildTransform(child).getBasis();
    shape = compound->getChildShape(child);
  }
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return normal;
  // Only a normal already within a hair of a face's is snapped; edges and corners keep theirs.
  const btVector3 local = normal * basis;  // the transpose: into the box's frame
  const int axis = local.absolute().maxAxis();
  // The limit 0.9999 is the cosine of about 0.8 degrees. A local normal of (0.00001, 1, 0) snaps
  // to the box's y axis, while an edge normal of (0.7, 0.7, 0) is returned as it came.
  if (std::fabs(local[axis]) < 0.9999f) return normal;
  return basis.getColumn(axis) * (local[axis] > 0 ? 1.0f : -1.0f);
}

namespace {

// Keeps the closest accepted hit of a sweep. Each accepted hit lowers m_closestHitFraction, and
// hits further away than that are then turned down.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  btVector3 hitNormal, hitPoint;
  Collider* collider = nullptr;

  // This is only a first pass. A body is let through whatever its layers, because its colliders
  // may sit on different ones; addSingleResult checks the collider that was really hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = ResolveCollider(r.m_hitCollisionObject, child);
    // Returning the unchanged fraction keeps a rejected collider from shortening the sweep and
    // hiding something behind it.
    if (!filter.AcceptsCollider(c) || r.m_hitFraction > m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    hitNormal = normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Despite the field's name, Bullet gives this point in world space, so it needs no transform,
    // unlike the normal.
    hitPoint = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* query = nullptr;
  std::vector<Collider*>* results = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can also report points that are still slightly apart, and only touching or
    // overlapping ones count here.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the query shape as either object, so the other one has to be picked out
    // before its collider is resolved.
    const bool firstIsQuery = w0->getCollisionObject() == query;
    Collider* c = firstIsQuery ? ResolveCollider(w1->getCollisionObject(), index1)
                               : ResolveCollider(w0->getCollisionObject(), index0);
    if (!filter.AcceptsCollider(c)) return 0;
    // Bullet reports single points, so a collider touched at four points would otherwise be listed
    // four times.
    if (std::find(results->begin(), results->end(), c) == results->end()) results->push_back(c);
    return 0;
  }
};

QueryFilter MakeFilter(uint32_t layerMask, QueryTriggerInteraction triggers, bool globalHitTriggers,
                       const Rigidbody* skipBody) {
  QueryFilter f;
  f.skipBody = skipBody;
  // The ignore-raycast layer is removed even when the caller's mask asks for it.
  f.mask = layerMask & ~kIgnoreRaycastBit;
  f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                  (triggers == QueryTriggerInteraction::UseGlobal && globalHitTriggers);
  return f;
}

// An infinite distance becomes kMaxCastDistance, as does a finite one above it: 50000 is cut to
// 20000.
float CastLength(float maxDistance) {
  return std::isfinite(maxDistance) ? std::min(maxDistance, kMaxCastDistance) : kMaxCastDistance;
}

// The closest hit of a ray or sweep callback over a cast `length` long.
template <typename Callback>
void FillHit(Callback& cb, float length, RaycastHit& hit) {
  hit.point = FromBt(cb.hitPoint);
  hit.normal = FromBt(cb.hitNormal.safeNormalize());
  // The fraction refers to the shortened cast, so length must be the value from CastLength and not
  // the caller's distance. A hit at 0.25 of an endless cast is 5000 away. For a sweep this is how
  // far the shape travelled, not the distance from its origin to hit.point.
  hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
  hit.collider = cb.collider;
}

}  // namespace

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit,
                           const Rigidbody* skipBody) const {
  const Vector3 dir = direction.Normalized();
  // The comparison is negated so that a NaN distance is refused along with zero and negative ones.
  if (dir == Vector3::Zero() || !(maxDistance > 0)) return false;
  const float length = CastLength(maxDistance);
  RayCallback cb;
  cb.filter = MakeFilter(layerMask, triggers, queriesHitTriggers, skipBody);
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * length);
  impl_->world.rayTest(cb.from, cb.to, cb);
  if (!cb.hasHit()) return false;
  // The caller's hit is written only on success, and it may be null when just the yes or no
  // matters.
  if (hit) FillHit(cb, length, *hit);
  return true;
}

namespace {
// Shared by the sphere and box casts, with the same checks as Raycast. The shape only has to live
// for the duration of the call.
bool Sweep(btCollisionWorld& world, const btConvexShape& shape, const btQuaternion& rotation,
           const Vector3& origin, const Vector3& direction, float maxDistance,
           const QueryFilter& filter, RaycastHit* hit) {
  const Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero() || !(maxDistance > 0)) return false;
  const float length = CastLength(maxDistance);
  SweepCallback cb;
  cb.filter = filter;
  // Both ends use the same rotation, so the shape slides along the line without turning.
  const btTransform from(rotation, ToBt(origin));
  const btTransform to(rotation, ToBt(origin + dir * length));
  world.convexSweepTest(&shape, from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) FillHit(cb, length, *hit);
  return true;
}
}  // namespace

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction triggers, RaycastHit* hit,
                              const Rigidbody* skipBody) const {
  // The floor turns a zero or negative radius into a tiny sphere, which makes the cast behave
  // almost like a ray.
  btSphereShape sphere(std::max(1e-4f, radius));
  return Sweep(impl_->world, sphere, btQuaternion::getIdentity(), origin, direction, maxDistance,
               MakeFilter(layerMask, triggers, queriesHitTriggers, skipBody), hit);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents,
                           const Vector3& direction, const Quaternion& orientation,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                           RaycastHit* hit, const Rigidbody* skipBody) const {
  btBoxShape box(ToBt(Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f))));
  return Sweep(impl_->world, box, ToBt(orientation), center, direction, maxDistance,
               MakeFilter(layerMask, triggers, queriesHitTriggers, skipBody), hit);
}

namespace {
// Replaces the contents of results with the colliders touching the shape and returns their number,
// so a caller can reuse one vector between queries.
int Overlap(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose,
            const QueryFilter& filter, std::vector<Collider*>& results) {
  results.clear();
  // The query object is never added to the world, so it can live on the stack and no other query
  // or step meets it.
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  OverlapCallback cb;
  cb.filter = filter;
  cb.query = &query;
  cb.results = &results;
  world.contactTest(&query, cb);
  // Bullet's reporting order depends on its internal trees, so sorting by id gives callers a
  // stable order.
  std::sort(results.begin(), results.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  return static_cast<int>(results.size());
}
}  // namespace

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                QueryTriggerInteraction triggers, std::vector<Collider*>& results,
                                const Rigidbody* skipBody) const {
  // A radius of zero or less still works as a near-point test at the position.
  btSphereShape sphere(std::max(1e-4f, radius));
  return Overlap(impl_->world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)),
                 MakeFilter(layerMask, triggers, queriesHitTriggers, skipBody), results);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                             const Quaternion& orientation, uint32_t layerMask,
                             QueryTriggerInteraction triggers, std::vector<Collider*>& results,
                             const Rigidbody* skipBody) const {
  // Each half extent is raised separately, so a flat box keeps its other two sides: (2, 0, 3)
  // becomes (2, 1e-4, 3).
  btBoxShape box(ToBt(Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f))));
  return Overlap(impl_->world, box, btTransform(ToBt(orientation), ToBt(center)),
                 MakeFilter(layerMask, triggers, queriesHitTriggers, skipBody), results);
}

}  // namespace wh

// PhysicsWorld: the wheels' suspension rays, cast against a small cache of what lies around each
// wheel instead of the whole broadphase.
#include "platform/physics/PhysicsWorldImpl.h"

// Ray tests against single triangles, for the cached road triangles.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/WheelCollider.h"

namespace wh {

using namespace physics_detail;

namespace {

// Room around a wheel's ray that its cast cache covers: at 20 m/s a wheel stays inside it for
// about ten steps.
constexpr float kWheelCastMargin = 2.0f;
constexpr int kTreeStackSize = 256;

// Calls `visit(proxy)` for each leaf of the tree whose box overlaps `box`, with a fixed stack
// (Bullet's own tree queries allocate theirs); false when `visit` refuses or the tree is too
// deep for the stack.
template <typename Visit>
bool ForEachOverlappingLeaf(const btDbvt& tree, const btDbvtVolume& box, Visit&& visit) {
  if (!tree.m_root) return true;
  const btDbvtNode* stack[kTreeStackSize];
  int size = 0;
  stack[size++] = tree.m_root;
  while (size > 0) {
    const btDbvtNode* node = stack[--size];
    if (!Intersect(node->volume, box)) continue;
    if (node->isinternal()) {
      if (size + 2 > kTreeStackSize) return false;
      stack[size++] = node->childs[0];
      stack[size++] = node->childs[1];
    } else if (!visit(static_cast<btDbvtProxy*>(node->data))) {
      return false;
    }
  }
  return true;
}

struct TriangleGather final : btTriangleCallback {
  WheelCastCache* cache = nullptr;
  bool full = false;
  void processTriangle(btVector3* t, int part, int index) override {
    if (cache->triangleCount >= WheelCastCache::kMaxTriangles) {
      full = true;
      return;
    }
    WheelCastCache::Triangle& tri = cache->triangles[cache->triangleCount++];
    tri.v[0] = t[0];
    tri.v[1] = t[1];
    tri.v[2] = t[2];
    tri.part = part;
    tri.index = index;
  }
};

// A ray against cached mesh triangles, reporting hits as Bullet's mesh ray test does.
struct TriangleRay final : btTriangleRaycastCallback {
  btCollisionWorld::RayResultCallback* result;
  const btCollisionObject* object;
  const btMatrix3x3* basis;
  TriangleRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& r,
              const btCollisionObject* o)
      : btTriangleRaycastCallback(from, to, r.m_flags),
        result(&r),
        object(o),
        basis(&o->getWorldTransform().getBasis()) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int index) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = index;
    btCollisionWorld::LocalRayResult r(object, &info, *basis * normal, fraction);
    return result->addSingleResult(r, true);
  }
};

bool IsLoneStatic(const btCollisionObject* o) {
  const ObjectTag* tag = TagOf(o);
  return tag && tag->collider && !tag->collider->State().home &&
         (o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) != 0;
}

}  // namespace

void PhysicsWorld::Impl::RefreshWheelCast(WheelCastCache& cache, const btCollisionObject* own,
                                          const btVector3& rayMin, const btVector3& rayMax) {
  cache.valid = true;
  cache.overflow = false;
  cache.generation = objectGeneration;
  cache.candidateCount = 0;
  cache.triangleCount = 0;
  const btVector3 margin(kWheelCastMargin, kWheelCastMargin, kWheelCastMargin);
  cache.boxMin = rayMin - margin;
  cache.boxMax = rayMax + margin;
  const btDbvtVolume box = btDbvtVolume::FromMM(cache.boxMin, cache.boxMax);
  auto add = [&](btDbvtProxy* proxy) {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == own) return true;
    if (cache.candidateCount >= WheelCastCache::kMaxObjects) return false;
    WheelCastCache::Candidate& c = cache.candidates[cache.candidateCount++];
    c.object = o;
    c.firstTriangle = cache.triangleCount;
    c.triangleCount = -1;
    const btCollisionShape* shape = o->getCollisionShape();
    const int type = shape->getShapeType();
    if (IsLoneStatic(o) &&
        (type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TERRAIN_SHAPE_PROXYTYPE)) {
      // Static objects only move through SyncBeforeStep, which starts a new generation.
      c.toLocal = o->getWorldTransform().inverse();
      btVector3 localMin, localMax;
      btTransformAabb(cache.boxMin, cache.boxMax, 0, c.toLocal, localMin, localMax);
      TriangleGather gather;
      gather.cache = &cache;
      static_cast<const btConcaveShape*>(shape)->processAllTriangles(&gather, localMin, localMax);
      if (gather.full) {
        cache.triangleCount = c.firstTriangle;  // too many: cast against the whole mesh
      } else {
        c.triangleCount = cache.triangleCount - c.firstTriangle;
      }
    }
    return true;
  };
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!ForEachOverlappingLeaf(tree, box, add)) {
      cache.overflow = true;
      return;
    }
  }
}

// Objects that moved into the cache's box since it was filled: anything whose box changed is
// in the broadphase's moving set for at least the step after, so looking there every step
// catches it before it settles into the fixed set.
bool PhysicsWorld::Impl::AddMovingCandidates(WheelCastCache& cache, const btCollisionObject* own) {
  const btDbvtVolume box = btDbvtVolume::FromMM(cache.boxMin, cache.boxMax);
  return ForEachOverlappingLeaf(broadphase.m_sets[0], box, [&](btDbvtProxy* proxy) {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == own) return true;
    for (int i = 0; i < cache.candidateCount; ++i) {
      if (cache.candidates[i].object == o) return true;
    }
    if (cache.candidateCount >= WheelCastCache::kMaxObjects) return false;
    WheelCastCache::Candidate& c = cache.candidates[cache.candidateCount++];
    c.object = o;
    c.firstTriangle = 0;
    c.triangleCount = -1;
    return true;
  });
}

// The suspension ray, with the same result as a ray through the whole broadphase but tested
// only against the wheel's cached candidates.
void PhysicsWorld::Impl::CastWheel(Rigidbody* body, WheelCollider* w, RayCallback& ray) {
  WheelCastCache* cache = w->State().wheelCast.get();
  btVector3 dir = ray.to - ray.from;
  if (!cache || dir.length2() < SIMD_EPSILON) {
    world.rayTest(ray.from, ray.to, ray);
    return;
  }
  const btCollisionObject* own = body->State().body.get();
  btVector3 rayMin = ray.from, rayMax = ray.from;
  rayMin.setMin(ray.to);
  rayMax.setMax(ray.to);
  const bool inside = rayMin.x() >= cache->boxMin.x() && rayMin.y() >= cache->boxMin.y() &&
                      rayMin.z() >= cache->boxMin.z() && rayMax.x() <= cache->boxMax.x() &&
                      rayMax.y() <= cache->boxMax.y() && rayMax.z() <= cache->boxMax.z();
  const bool current = cache->valid && cache->generation == objectGeneration && inside &&
                       (cache->step == stepIndex || cache->step + 1 == stepIndex);
  if (!current) {
    RefreshWheelCast(*cache, own, rayMin, rayMax);
  } else if (!cache->overflow && !AddMovingCandidates(*cache, own)) {
    cache->overflow = true;
  }
  cache->step = stepIndex;
  if (cache->overflow) {
    world.rayTest(ray.from, ray.to, ray);
    return;
  }
  // The broadphase's own ray-box test, so the same objects reach the narrow phase.
  dir.normalize();
  btVector3 inverse;
  unsigned signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    signs[i] = inverse[i] < 0;
  }
  const btScalar lambdaMax = dir.dot(ray.to - ray.from);
  const btTransform from(btMatrix3x3::getIdentity(), ray.from);
  const btTransform to(btMatrix3x3::getIdentity(), ray.to);
  for (int i = 0; i < cache->candidateCount; ++i) {
    if (ray.m_closestHitFraction == btScalar(0)) break;
    const WheelCastCache::Candidate& c = cache->candidates[i];
    auto* proxy = static_cast<btDbvtProxy*>(c.object->getBroadphaseHandle());
    if (!proxy || !ray.filter.AcceptsObject(c.object)) continue;
    const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    btScalar tmin = 1;
    if (!btRayAabb2(ray.from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
    if (c.triangleCount < 0) {
      btCollisionWorld::rayTestSingle(from, to, c.object, c.object->getCollisionShape(),
                                      c.object->getWorldTransform(), ray);
      continue;
    }
    TriangleRay triangles(c.toLocal * ray.from, c.toLocal * ray.to, ray, c.object);
    triangles.m_hitFraction = ray.m_closestHitFraction;
    for (int k = 0; k < c.triangleCount; ++k) {
      WheelCastCache::Triangle& t = cache->triangles[c.firstTriangle + k];
      triangles.processTriangle(t.v, t.part, t.index);
    }
  }
}

}  // namespace wh

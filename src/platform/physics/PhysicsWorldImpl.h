// The private side of PhysicsWorld: its Bullet state, the pair filter and the helpers shared by
// the files that implement it (registration, colliders, the step, wheels, contacts, queries).
// Included only by those files.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MovingObjectsWorld.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace wh {
namespace physics_detail {

inline constexpr uint32_t kIgnoreRaycastBit = 1u << Layers::kIgnoreRaycast;
// Manifold points closer than this count as touching (Bullet keeps points a little apart too).
inline constexpr float kContactSlop = 0.01f;
// Casts longer than this lose precision in single-precision maths.
inline constexpr float kMaxCastDistance = 20000.0f;

inline uint32_t LayerBit(const Collider* c) {
  return 1u << (static_cast<unsigned>(c->gameObject->layer) & 31u);
}

inline const ObjectTag* TagOf(const btCollisionObject* o) {
  return static_cast<const ObjectTag*>(o->getUserPointer());
}

// The collider behind a Bullet object and the child index Bullet reports for compounds.
inline Collider* ResolveCollider(const btCollisionObject* o, int childIndex) {
  const ObjectTag* tag = TagOf(o);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  auto& solids = tag->body->State().solids;
  if (solids.empty()) return nullptr;
  if (childIndex < 0 || static_cast<size_t>(childIndex) >= solids.size()) return solids.front();
  return solids[static_cast<size_t>(childIndex)];
}

inline bool IsDynamicBody(const ObjectTag* tag) {
  return tag && tag->body && !tag->body->isKinematic();
}

// A ray's normal on a box is the face's own normal. Bullet's convex ray test gives it only to
// about 1e-5, and a wheel resting on a box would read that noise as a slope to hold against.
btVector3 ExactFaceNormal(const btCollisionObject* object, int child, const btVector3& normal);

// Layer mask, trigger rule and an optional body to skip, shared by every query callback.
struct QueryFilter {
  uint32_t mask = Layers::kDefaultRaycastLayers;
  bool hitTriggers = true;
  const Rigidbody* skipBody = nullptr;

  bool AcceptsObject(const btCollisionObject* o) const {
    const ObjectTag* tag = TagOf(o);
    if (!tag) return false;
    if (tag->body) return tag->body != skipBody;
    return AcceptsCollider(tag->collider);
  }
  bool AcceptsCollider(const Collider* c) const {
    if (!c) return false;
    if (skipBody && c->State().home == skipBody) return false;
    if (c->isTrigger() && !hitTriggers) return false;
    return (LayerBit(c) & mask) != 0;
  }
};

struct RayCallback : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  btVector3 hitNormal, hitPoint;
  Collider* collider = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = ResolveCollider(r.m_collisionObject, child);
    if (!filter.AcceptsCollider(c) || r.m_hitFraction > m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    hitNormal = ExactFaceNormal(
        r.m_collisionObject, child,
        normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    hitPoint.setInterpolate3(from, to, r.m_hitFraction);
    return r.m_hitFraction;
  }
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  // Pairs of the layer matrix, of one body's own parts, and of two non-moving objects never
  // reach the narrow phase.
  struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };
  // The layer matrix can change after a pair was found, so the dispatcher asks again.
  struct Dispatcher : btCollisionDispatcher {
    Impl* impl = nullptr;
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      return btCollisionDispatcher::needsCollision(a, b) && impl->ShouldCollide(a, b);
    }
  };

  explicit Impl(Engine& e);

  uint32_t CollisionMaskOf(uint32_t layerBits) const;
  Layers& layers() const { return engine.GetLayers(); }
  static uint32_t LayerBitsOf(const physics_detail::ObjectTag* tag);
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;

  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::MovingObjectsWorld world;
  PairFilter filter;
  Vector3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> lone;  // static colliders and triggers with their own Bullet object
  // Static colliders whose transforms moved since the last step: the step syncs only these, so
  // a standing city costs it nothing.
  struct StaticMoves final : Transform::Listener {
    std::vector<Collider*> queued;
    void OnTransformChanged(Transform& transform) override;
    void Watch(Collider* collider);
    void Unwatch(Collider* collider);
  };
  StaticMoves staticMoves;
  // Bumped whenever an object enters or leaves the world or a static object moves: the
  // wheels' cast caches hold object pointers and static poses.
  uint64_t objectGeneration = 1;
  uint64_t stepIndex = 0;  // completed world steps

  // Contacts of the current and the previous step, sorted by the colliders' ids.
  struct PointRecord {
    Vector3 point;
    Vector3 normal;  // towards the pair's first collider
    float separation;
    float impulse;
  };
  struct PairRecord {
    Collider* a;
    Collider* b;
    bool trigger;
    uint32_t firstPoint;
    uint32_t pointCount;
  };
  struct RawPoint {
    Collider* a;
    Collider* b;
    PointRecord p;
  };
  std::vector<RawPoint> raw;
  std::vector<PointRecord> points;
  std::vector<PairRecord> current;
  std::vector<PairRecord> previous;
  std::vector<Collider*> removedDuringDispatch;
  bool dispatching = false;
  Collision collision;  // reused for every callback

  // Rigidbody bookkeeping.
  void AddToWorld(Rigidbody* body);
  void RemoveFromWorld(Rigidbody* body);
  void RebuildBody(Rigidbody* body);
  void UpdateMassProperties(Rigidbody* body);
  void UpdateBodyFlags(Rigidbody* body);

  // Collider bookkeeping.
  Rigidbody* FindHome(Collider* collider) const;
  void Attach(Collider* collider);
  void Detach(Collider* collider);
  bool BuildShape(Collider* collider);
  btTransform ColliderWorldPose(Collider* collider) const;
  btTransform LocalPoseInBody(Collider* collider, Rigidbody* body) const;
  void DropPairsOf(Collider* collider);

  // The step.
  void SyncBeforeStep(float dt);
  void UpdateWheels(float dt);
  void UpdateSprungMasses(Rigidbody* body);
  void WheelStep(Rigidbody* body, WheelCollider* wheel, float dt);
  void CastWheel(Rigidbody* body, WheelCollider* wheel, physics_detail::RayCallback& ray);
  void RefreshWheelCast(physics_detail::WheelCastCache& cache, const btCollisionObject* own,
                        const btVector3& rayMin, const btVector3& rayMax);
  bool AddMovingCandidates(physics_detail::WheelCastCache& cache, const btCollisionObject* own);
  void WriteBackAfterStep();
  void GatherContacts();
  void Dispatch();
  void DeliverTrigger(int kind, Collider* self, Collider* other);
  void DeliverCollision(int kind, const PairRecord& pair, bool selfIsA);
};

}  // namespace wh

// The Bullet world behind the physics components: registration, the fixed step (pose sync,
// wheel suspension, simulation, pose write-back), contact and trigger events, and queries.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace wh {

using namespace physics_detail;

namespace {

constexpr uint32_t kIgnoreRaycastBit = 1u << Layers::kIgnoreRaycast;
// Manifold points closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kContactSlop = 0.01f;
// Casts longer than this lose precision in single-precision maths.
constexpr float kMaxCastDistance = 20000.0f;

uint32_t LayerBit(const Collider* c) {
  return 1u << (static_cast<unsigned>(c->gameObject->layer) & 31u);
}

const ObjectTag* TagOf(const btCollisionObject* o) {
  return static_cast<const ObjectTag*>(o->getUserPointer());
}

// The collider behind a Bullet object and the child index Bullet reports for compounds.
Collider* ResolveCollider(const btCollisionObject* o, int childIndex) {
  const ObjectTag* tag = TagOf(o);
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider;
  if (!tag->body) return nullptr;
  auto& solids = tag->body->State().solids;
  if (solids.empty()) return nullptr;
  if (childIndex < 0 || static_cast<size_t>(childIndex) >= solids.size()) return solids.front();
  return solids[static_cast<size_t>(childIndex)];
}

bool IsDynamicBody(const ObjectTag* tag) {
  return tag && tag->body && !tag->body->isKinematic();
}

// Friction and bounce follow the two colliders' materials, not Bullet's product rule.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  Collider* c0 = ResolveCollider(w0->getCollisionObject(), index0);
  Collider* c1 = ResolveCollider(w1->getCollisionObject(), index1);
  const PhysicMaterial* m0 = c0 ? c0->sharedMaterial().get() : nullptr;
  const PhysicMaterial* m1 = c1 ? c1->sharedMaterial().get() : nullptr;
  cp.m_combinedFriction = PhysicMaterial::CombinedFriction(m0, m1);
  cp.m_combinedRestitution = PhysicMaterial::CombinedBounciness(m0, m1);
  return true;
}

struct RayCallback;

}  // namespace

// ---------------------------------------------------------------- Bullet glue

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

  explicit Impl(Engine& e)
      : engine(e),
        dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration) {
    filter.impl = this;
    dispatcher.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects never move on their own: only moving objects get a new box each step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_splitImpulse = 1;
    gContactAddedCallback = CombineMaterials;
  }

  uint32_t CollisionMaskOf(uint32_t layerBits) const {
    uint32_t mask = 0;
    for (uint32_t bits = layerBits; bits; bits &= bits - 1) {
      mask |= layers().CollisionMask(__builtin_ctz(bits));
    }
    return mask;
  }
  Layers& layers() const { return engine.GetLayers(); }

  static uint32_t LayerBitsOf(const ObjectTag* tag) {
    if (tag->collider) return LayerBit(tag->collider);
    uint32_t bits = 0;
    for (Collider* c : tag->body->State().solids) bits |= LayerBit(c);
    return bits;
  }

  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    const ObjectTag* ta = TagOf(a);
    const ObjectTag* tb = TagOf(b);
    if (!ta || !tb) return true;  // query objects
    // Most pairs the broadphase offers are cars or platforms over static ground: reject
    // those first.
    const bool triggerA = ta->collider && ta->collider->isTrigger();
    const bool triggerB = tb->collider && tb->collider->isTrigger();
    if (!triggerA && !triggerB && !IsDynamicBody(ta) && !IsDynamicBody(tb)) return false;
    Rigidbody* ba = ta->body ? ta->body : (ta->collider ? ta->collider->State().home : nullptr);
    Rigidbody* bb = tb->body ? tb->body : (tb->collider ? tb->collider->State().home : nullptr);
    if (ba && ba == bb) return false;
    if (triggerA && triggerB && !ba && !bb) return false;
    const uint32_t bitsB = LayerBitsOf(tb);
    if (ta->collider) return (layers().CollisionMask(ta->collider->gameObject->layer) & bitsB) != 0;
    return (CollisionMaskOf(LayerBitsOf(ta)) & bitsB) != 0;
  }

  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  PairFilter filter;
  Vector3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> lone;  // static colliders and triggers with their own Bullet object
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
  void CastWheel(Rigidbody* body, WheelCollider* wheel, RayCallback& ray);
  void RefreshWheelCast(WheelCastCache& cache, const btCollisionObject* own,
                        const btVector3& rayMin, const btVector3& rayMax);
  bool AddMovingCandidates(WheelCastCache& cache, const btCollisionObject* own);
  void WriteBackAfterStep();
  void GatherContacts();
  void Dispatch();
  void DeliverTrigger(int kind, Collider* self, Collider* other);
  void DeliverCollision(int kind, const PairRecord& pair, bool selfIsA);
};

namespace {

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
    hitNormal = normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hitPoint.setInterpolate3(from, to, r.m_hitFraction);
    return r.m_hitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  btVector3 hitNormal, hitPoint;
  Collider* collider = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = ResolveCollider(r.m_hitCollisionObject, child);
    if (!filter.AcceptsCollider(c) || r.m_hitFraction > m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    collider = c;
    hitNormal = normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
    if (cp.getDistance() > 0) return 0;
    const bool firstIsQuery = w0->getCollisionObject() == query;
    Collider* c = firstIsQuery ? ResolveCollider(w1->getCollisionObject(), index1)
                               : ResolveCollider(w0->getCollisionObject(), index0);
    if (!filter.AcceptsCollider(c)) return 0;
    if (std::find(results->begin(), results->end(), c) == results->end()) results->push_back(c);
    return 0;
  }
};

QueryFilter MakeFilter(uint32_t layerMask, QueryTriggerInteraction triggers,
                       bool globalHitTriggers) {
  QueryFilter f;
  f.mask = layerMask & ~kIgnoreRaycastBit;
  f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                  (triggers == QueryTriggerInteraction::UseGlobal && globalHitTriggers);
  return f;
}

float CastLength(float maxDistance) {
  return std::isfinite(maxDistance) ? std::min(maxDistance, kMaxCastDistance) : kMaxCastDistance;
}

}  // namespace

// ---------------------------------------------------------------- system

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() {
  // Components outlive nothing here: the engine destroys objects before systems. Whatever is
  // still registered (a component never disabled) only loses its Bullet object.
  for (Collider* c : impl_->lone) {
    if (c->State().object) impl_->world.removeCollisionObject(c->State().object.get());
    c->State().registered = false;
    c->State().world = nullptr;
  }
  for (Rigidbody* b : impl_->bodies) {
    impl_->world.removeRigidBody(b->State().body.get());
    b->State().registered = false;
    b->State().world = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Current() {
  Engine& engine = Engine::Current();
  if (auto* w = engine.GetSystem<PhysicsWorld>()) return *w;
  return engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

Vector3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  for (Rigidbody* b : impl_->bodies) impl_->UpdateBodyFlags(b);
}

size_t PhysicsWorld::BodyCount() const {
  return impl_->bodies.size();
}
size_t PhysicsWorld::ColliderCount() const {
  size_t n = impl_->lone.size();
  for (Rigidbody* b : impl_->bodies) n += b->State().solids.size() + b->State().wheels.size();
  return n;
}

void PhysicsWorld::FixedStep(float dt) {
  impl_->SyncBeforeStep(dt);
  impl_->UpdateWheels(dt);
  impl_->world.stepSimulation(dt, 0, dt);
  ++impl_->stepIndex;
  impl_->WriteBackAfterStep();
  impl_->GatherContacts();
}

void PhysicsWorld::AfterFixedStep() {
  impl_->Dispatch();
}

void PhysicsWorld::StepWheelColliders(float dt) {
  impl_->UpdateWheels(dt);
}

void PhysicsWorld::LateFrame() {
  Clock& clock = impl_->engine.GetClock();
  const double fixed = clock.FixedDeltaTime();
  const float alpha =
      fixed > 0
          ? static_cast<float>(std::clamp((clock.Time() - clock.FixedTime()) / fixed, 0.0, 1.0))
          : 1.0f;
  for (Rigidbody* b : impl_->bodies) {
    BodyState& s = b->State();
    if (b->interpolation() != RigidbodyInterpolation::Interpolate || b->isKinematic()) continue;
    if (!s.body->isActive()) continue;
    btTransform t;
    t.setOrigin(s.prevPose.getOrigin().lerp(s.pose.getOrigin(), alpha));
    t.setRotation(s.prevPose.getRotation().slerp(s.pose.getRotation(), alpha));
    b->transform->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    s.writtenChange = b->transform->ChangeCount();
  }
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddBody(Rigidbody* body) {
  BodyState& s = body->State();
  if (s.registered) return;
  s.registered = true;
  s.world = this;
  s.tag.body = body;
  s.body->setUserPointer(&s.tag);
  s.pose = s.prevPose = Pose(body->transform->Position(), body->transform->Rotation());
  impl_->bodies.push_back(body);
  impl_->RebuildBody(body);
  impl_->AddToWorld(body);
  // Colliders below now move with this body (unless a nearer body holds them).
  std::vector<Collider*> below;
  body->gameObject->GetComponentsInChildren<Collider>(below, false);
  for (Collider* c : below) {
    if (c->State().registered && impl_->FindHome(c) != c->State().home) {
      impl_->Detach(c);
      impl_->Attach(c);
    }
  }
}

void PhysicsWorld::RemoveBody(Rigidbody* body) {
  BodyState& s = body->State();
  if (!s.registered) return;
  // Keep the velocity readable while the body is out of the world.
  impl_->RemoveFromWorld(body);
  s.registered = false;
  std::erase(impl_->bodies, body);
  std::vector<Collider*> held = s.solids;
  held.insert(held.end(), s.triggers.begin(), s.triggers.end());
  held.insert(held.end(), s.wheels.begin(), s.wheels.end());
  for (Collider* c : held) {
    impl_->Detach(c);
    impl_->Attach(c);
  }
  s.world = nullptr;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* body) {
  if (body->State().registered) impl_->UpdateBodyFlags(body);
}

void PhysicsWorld::BodyMassPropertiesChanged(Rigidbody* body) {
  if (body->State().registered) impl_->RebuildBody(body);
}

void PhysicsWorld::AddCollider(Collider* collider) {
  ColliderState& s = collider->State();
  if (s.registered) return;
  s.registered = true;
  s.world = this;
  impl_->Attach(collider);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
  ColliderState& s = collider->State();
  if (!s.registered) return;
  impl_->Detach(collider);
  impl_->DropPairsOf(collider);
  s.registered = false;
  s.world = nullptr;
  s.shape.reset();
  s.meshArrays.reset();
}

void PhysicsWorld::ColliderShapeChanged(Collider* collider) {
  if (!collider->State().registered) return;
  impl_->Detach(collider);
  impl_->Attach(collider);
}

void PhysicsWorld::TeleportBody(Rigidbody* body) {
  BodyState& s = body->State();
  if (!s.registered) return;
  const btTransform objectPose = Pose(body->transform->Position(), body->transform->Rotation());
  const btTransform massPose = MassFrame(objectPose, body->centerOfMass());
  s.body->setWorldTransform(massPose);
  s.body->setInterpolationWorldTransform(massPose);
  s.pose = s.prevPose = objectPose;
  s.writtenChange = body->transform->ChangeCount();
  if (!body->isKinematic()) {
    // A body Bullet dropped from the simulation (a non-finite pose overflows its bounds) joins
    // it again once it is put somewhere real.
    if (s.body->getActivationState() == DISABLE_SIMULATION) s.body->forceActivationState(ACTIVE_TAG);
    s.body->activate(true);
  }
  impl_->world.updateSingleAabb(s.body.get());
  ++impl_->objectGeneration;
  for (Collider* t : s.triggers) {
    t->State().object->setWorldTransform(objectPose * t->State().localPose);
    impl_->world.updateSingleAabb(t->State().object.get());
  }
}

// ---------------------------------------------------------------- bodies

BodyState::BodyState() {
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape, btVector3(1, 1, 1));
  body = std::make_unique<btRigidBody>(info);
  body->setSleepingThresholds(0.1f, 0.1f);
}

void PhysicsWorld::Impl::AddToWorld(Rigidbody* body) {
  BodyState& s = body->State();
  const uint32_t bits = LayerBitsOf(&s.tag);
  world.addRigidBody(s.body.get(), static_cast<int>(bits ? bits : 1u), -1);
  ++objectGeneration;
  UpdateBodyFlags(body);
}

void PhysicsWorld::Impl::RemoveFromWorld(Rigidbody* body) {
  BodyState& s = body->State();
  if (s.body->isInWorld()) world.removeRigidBody(s.body.get());
  ++objectGeneration;
}

void PhysicsWorld::Impl::UpdateBodyFlags(Rigidbody* body) {
  BodyState& s = body->State();
  btRigidBody& rb = *s.body;
  int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (body->isKinematic()) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.updateInertiaTensor();  // else contacts would still turn it through the old inertia
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setActivationState(DISABLE_DEACTIVATION);
  } else {
    UpdateMassProperties(body);
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
  rb.setCollisionFlags(flags);
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(body->useGravity() && !body->isKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
  const float linearDamping = 1.0f - std::exp(-std::max(0.0f, body->drag()));
  const float angularDamping = 1.0f - std::exp(-std::max(0.0f, body->angularDrag()));
  rb.setDamping(linearDamping, angularDamping);
}

void PhysicsWorld::Impl::UpdateMassProperties(Rigidbody* body) {
  BodyState& s = body->State();
  btRigidBody& rb = *s.body;
  if (body->isKinematic()) return;
  const float mass = std::max(body->mass(), 1e-7f);
  btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
  btCollisionShape* shape = rb.getCollisionShape();
  if (shape && shape != &s.emptyShape) shape->calculateLocalInertia(mass, inertia);
  rb.setMassProps(mass, inertia);
  rb.updateInertiaTensor();
}

// Builds the compound from the body's solid colliders, around the centre of mass.
void PhysicsWorld::Impl::RebuildBody(Rigidbody* body) {
  BodyState& s = body->State();
  const bool wasInWorld = s.body->isInWorld();
  if (wasInWorld) world.removeRigidBody(s.body.get());
  ++objectGeneration;
  // Automatic centre of mass: the volume-weighted centre of the solid shapes.
  Vector3 weighted;
  float volume = 0.0f;
  for (Collider* c : s.solids) {
    btVector3 mn, mx;
    c->State().shape->getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 size = mx - mn;
    const float v = std::max(1e-6f, static_cast<float>(size.x() * size.y() * size.z()));
    weighted += FromBt(c->State().localPose.getOrigin()) * v;
    volume += v;
  }
  s.autoCenterOfMass = volume > 0 ? weighted / volume : Vector3::Zero();
  const Vector3 com = body->centerOfMass();
  s.compound.reset();
  const bool single = s.solids.size() == 1 &&
                      (s.solids[0]->State().localPose.getOrigin() - ToBt(com)).fuzzyZero() &&
                      std::fabs(s.solids[0]->State().localPose.getRotation().w()) > 0.9999999f;
  if (single) {
    // One collider centred on the centre of mass needs no compound around it (cheaper boxes
    // and narrow phase, the common case for cars and crates).
    s.body->setCollisionShape(s.solids[0]->State().shape.get());
  } else if (!s.solids.empty()) {
    s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.solids.size()));
    const btTransform shift(btQuaternion::getIdentity(), -ToBt(com));
    for (Collider* c : s.solids)
      s.compound->addChildShape(shift * c->State().localPose, c->State().shape.get());
    s.body->setCollisionShape(s.compound.get());
  } else {
    s.body->setCollisionShape(&s.emptyShape);
  }
  const btTransform massPose = MassFrame(s.pose, com);
  s.body->setWorldTransform(massPose);
  s.body->setInterpolationWorldTransform(massPose);
  UpdateMassProperties(body);
  if (wasInWorld) AddToWorld(body);
  s.sprungBodyMass = -1.0f;  // wheels share the mass again
}

// ---------------------------------------------------------------- colliders

Rigidbody* PhysicsWorld::Impl::FindHome(Collider* collider) const {
  for (GameObject* o = collider->gameObject; o; o = o->ParentObject()) {
    for (auto& comp : o->Components()) {
      if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->State().registered) return b;
    }
  }
  return nullptr;
}

btTransform PhysicsWorld::Impl::ColliderWorldPose(Collider* collider) const {
  ColliderState& s = collider->State();
  if (s.home) return s.home->State().pose * s.localPose;
  return s.localPose;
}

btTransform PhysicsWorld::Impl::LocalPoseInBody(Collider* collider, Rigidbody* body) const {
  Transform* t = collider->transform;
  const Vector3 center = Vector3::Scale(collider->LocalCenter(), t->LossyScale());
  const btTransform offset(btQuaternion::getIdentity(), ToBt(center));
  if (!body) return btTransform(ToBt(t->Rotation()), ToBt(t->Position())) * offset;
  Transform* root = body->transform;
  if (t == root) return offset;
  // Compose the local poses up to the body, which is cheaper than two world poses.
  Vector3 position = t->LocalPosition();
  Quaternion rotation = t->LocalRotation();
  Transform* p = t->Parent();
  for (; p && p != root; p = p->Parent()) {
    position = p->LocalRotation() * Vector3::Scale(p->LocalScale(), position) + p->LocalPosition();
    rotation = p->LocalRotation() * rotation;
  }
  if (!p) {
    const btTransform bodyPose(ToBt(root->Rotation()), ToBt(root->Position()));
    return bodyPose.inverse() * btTransform(ToBt(t->Rotation()), ToBt(t->Position())) * offset;
  }
  position = Vector3::Scale(root->LossyScale(), position);
  return btTransform(ToBt(rotation), ToBt(position)) * offset;
}

bool PhysicsWorld::Impl::BuildShape(Collider* collider) {
  ColliderState& s = collider->State();
  s.shape.reset();
  s.meshArrays.reset();
  const Vector3 scale = collider->transform->LossyScale();
  const Vector3 absScale(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
  const float maxScale = std::max({absScale.x, absScale.y, absScale.z});
  if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
    const Vector3 half = Vector3::Scale(box->size(), absScale) * 0.5f;
    auto shape =
        std::make_unique<btBoxShape>(ToBt(Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f))));
    s.shape = std::move(shape);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
    s.shape = std::make_unique<btSphereShape>(std::max(1e-4f, sphere->radius() * maxScale));
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const float axisScale = axis == 0 ? absScale.x : axis == 1 ? absScale.y : absScale.z;
    const float radialScale = axis == 0   ? std::max(absScale.y, absScale.z)
                              : axis == 1 ? std::max(absScale.x, absScale.z)
                                          : std::max(absScale.x, absScale.y);
    const float r = std::max(1e-4f, capsule->radius() * radialScale);
    const float cylinder = std::max(0.0f, capsule->height() * axisScale - 2.0f * r);
    if (axis == 0)
      s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1)
      s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else
      s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
    const auto& data = mesh->sharedMesh();
    if (!data || data->vertices.empty()) {
      Log::Warning("Mesh collider on '{}' has no mesh; it collides with nothing",
                   collider->gameObject->name);
      return false;
    }
    const bool needsConvex = mesh->convex() || (s.home && !s.home->isKinematic());
    if (needsConvex) {
      if (!mesh->convex()) {
        Log::Warning(
            "Mesh collider on '{}' moves with a dynamic body, so it is used as its convex hull",
            collider->gameObject->name);
      }
      auto hull = std::make_unique<btConvexHullShape>();
      for (const Vector3& v : data->vertices) hull->addPoint(ToBt(v), false);
      hull->recalcLocalAabb();
      hull->setLocalScaling(ToBt(absScale));
      hull->setMargin(0.01f);
      s.shape = std::move(hull);
    } else {
      const size_t triangleCount = data->triangles.size() / 3;
      for (int index : data->triangles) {
        if (index < 0 || static_cast<size_t>(index) >= data->vertices.size()) {
          Log::Error("Mesh collider on '{}' has triangle index {} outside its {} vertices",
                     collider->gameObject->name, index, data->vertices.size());
          return false;
        }
      }
      if (triangleCount == 0) {
        Log::Warning("Mesh collider on '{}' has no triangles; it collides with nothing",
                     collider->gameObject->name);
        return false;
      }
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(triangleCount);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->triangles.data());
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(data->vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
      part.m_vertexStride = sizeof(Vector3);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      s.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
      s.meshArrays->addIndexedMesh(part, PHY_INTEGER);
      auto shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArrays.get(), true);
      shape->setLocalScaling(ToBt(absScale));
      s.shape = std::move(shape);
    }
  } else {
    return false;
  }
  return true;
}

void PhysicsWorld::Impl::Attach(Collider* collider) {
  ColliderState& s = collider->State();
  s.home = FindHome(collider);
  s.localPose = LocalPoseInBody(collider, s.home);
  s.seenChange = collider->transform->ChangeCount();
  if (auto* wheel = dynamic_cast<WheelCollider*>(collider)) {
    if (!s.wheelCast) s.wheelCast = std::make_unique<WheelCastCache>();
    s.wheelCast->valid = false;
    if (s.home) {
      s.home->State().wheels.push_back(wheel);
      s.home->State().sprungBodyMass = -1.0f;
    }
    return;
  }
  if (!BuildShape(collider)) return;
  if (s.home && !collider->isTrigger()) {
    s.home->State().solids.push_back(collider);
    RebuildBody(s.home);
    return;
  }
  // A lone Bullet object: a static collider, or a trigger (which follows its body, if any).
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.get());
  s.tag = ObjectTag{nullptr, collider};
  s.object->setUserPointer(&s.tag);
  const PhysicMaterial* m = collider->sharedMaterial().get();
  s.object->setFriction(m ? m->dynamicFriction : 0.6f);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= s.home ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  s.object->setCollisionFlags(flags);
  s.object->setWorldTransform(ColliderWorldPose(collider));
  world.addCollisionObject(s.object.get(), static_cast<int>(LayerBit(collider)), -1);
  ++objectGeneration;
  if (s.home) {
    s.object->setActivationState(DISABLE_DEACTIVATION);
    s.home->State().triggers.push_back(collider);
  } else {
    // Sleeping static objects stay out of the per-step bounding-box update.
    s.object->setActivationState(ISLAND_SLEEPING);
  }
  lone.push_back(collider);
}

void PhysicsWorld::Impl::Detach(Collider* collider) {
  ColliderState& s = collider->State();
  ++objectGeneration;
  if (s.object) {
    world.removeCollisionObject(s.object.get());
    s.object.reset();
    std::erase(lone, collider);
  }
  if (s.home) {
    BodyState& b = s.home->State();
    if (auto* wheel = dynamic_cast<WheelCollider*>(collider)) {
      std::erase(b.wheels, wheel);
      b.sprungBodyMass = -1.0f;
      wheel->grounded_ = false;
      wheel->sprungMass_ = 0.0f;
    }
    std::erase(b.triggers, collider);
    const size_t before = b.solids.size();
    std::erase(b.solids, collider);
    if (b.solids.size() != before) RebuildBody(s.home);
  }
  s.home = nullptr;
}

void PhysicsWorld::Impl::DropPairsOf(Collider* collider) {
  if (dispatching) {
    removedDuringDispatch.push_back(collider);
    return;
  }
  auto involves = [collider](const PairRecord& p) { return p.a == collider || p.b == collider; };
  std::erase_if(previous, involves);
  std::erase_if(current, involves);
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Impl::SyncBeforeStep(float dt) {
  (void)dt;
  // Static colliders the game moved.
  for (Collider* c : lone) {
    ColliderState& s = c->State();
    if (s.home || c->transform->ChangeCount() == s.seenChange) continue;
    s.seenChange = c->transform->ChangeCount();
    s.localPose = LocalPoseInBody(c, nullptr);
    s.object->setWorldTransform(s.localPose);
    world.updateSingleAabb(s.object.get());
    ++objectGeneration;
  }
  for (Rigidbody* body : bodies) {
    BodyState& s = body->State();
    btRigidBody& rb = *s.body;
    const Vector3 com = body->centerOfMass();
    Transform* t = body->transform;
    const bool movedByGame = t->ChangeCount() != s.writtenChange;
    if (body->isKinematic()) {
      btTransform target = s.pose;
      if (movedByGame) target = Pose(t->Position(), t->Rotation());
      if (s.hasMovePosition) target.setOrigin(ToBt(s.movePosition));
      if (s.hasMoveRotation) target.setRotation(ToBt(s.moveRotation));
      // Bullet derives the kinematic velocity from the old and the new pose.
      rb.setWorldTransform(MassFrame(target, com));
      s.prevPose = s.pose;
      s.pose = target;
      if (s.hasMoveRotation) t->SetRotation(FromBt(target.getRotation()));
      if (s.hasMovePosition) t->SetPosition(FromBt(target.getOrigin()));
      s.writtenChange = t->ChangeCount();
    } else if (movedByGame || s.hasMovePosition || s.hasMoveRotation) {
      btTransform target = movedByGame ? Pose(t->Position(), t->Rotation()) : s.pose;
      if (s.hasMovePosition) target.setOrigin(ToBt(s.movePosition));
      if (s.hasMoveRotation) target.setRotation(ToBt(s.moveRotation));
      const btTransform massPose = MassFrame(target, com);
      rb.setWorldTransform(massPose);
      rb.setInterpolationWorldTransform(massPose);
      s.prevPose = s.pose = target;
      if (s.hasMovePosition || s.hasMoveRotation) {
        t->SetPositionAndRotation(FromBt(target.getOrigin()), FromBt(target.getRotation()));
      }
      s.writtenChange = t->ChangeCount();
      rb.activate(true);
      world.updateSingleAabb(&rb);
    }
    s.hasMovePosition = s.hasMoveRotation = false;
    // Colliders on children that moved relative to the body.
    bool childMoved = false;
    for (size_t i = 0; i < s.solids.size(); ++i) {
      Collider* c = s.solids[i];
      ColliderState& cs = c->State();
      if (c->transform == t || c->transform->ChangeCount() == cs.seenChange) continue;
      cs.seenChange = c->transform->ChangeCount();
      const btTransform local = LocalPoseInBody(c, body);
      if (!(local.getOrigin() - cs.localPose.getOrigin()).fuzzyZero() ||
          std::fabs(local.getRotation().dot(cs.localPose.getRotation())) < 0.999999f) {
        cs.localPose = local;
        if (!s.compound) {
          RebuildBody(body);
          break;
        }
        const btTransform shift(btQuaternion::getIdentity(), -ToBt(com));
        s.compound->updateChildTransform(static_cast<int>(i), shift * local, false);
        childMoved = true;
      }
    }
    if (childMoved && s.compound) {
      s.compound->recalculateLocalAabb();
      world.updateSingleAabb(&rb);
    }
    for (Collider* c : s.triggers) {
      ColliderState& cs = c->State();
      if (c->transform != t && c->transform->ChangeCount() != cs.seenChange) {
        cs.seenChange = c->transform->ChangeCount();
        cs.localPose = LocalPoseInBody(c, body);
      }
      cs.object->setWorldTransform(s.pose * cs.localPose);
    }
    s.stepStartVelocity = rb.getLinearVelocity();
  }
}

void PhysicsWorld::Impl::WriteBackAfterStep() {
  for (Rigidbody* body : bodies) {
    BodyState& s = body->State();
    btRigidBody& rb = *s.body;
    if (body->isKinematic()) continue;
    if (!rb.isActive()) {
      s.prevPose = s.pose;
      continue;
    }
    const float maxW = body->maxAngularVelocity();
    const btVector3 w = rb.getAngularVelocity();
    if (w.length2() > maxW * maxW) rb.setAngularVelocity(w * (maxW / w.length()));
    s.prevPose = s.pose;
    s.pose = ObjectFrame(rb, body->centerOfMass());
    body->transform->SetPositionAndRotation(FromBt(s.pose.getOrigin()),
                                            FromBt(s.pose.getRotation()));
    s.writtenChange = body->transform->ChangeCount();
  }
}

// ---------------------------------------------------------------- wheels

// Shares the body's mass among its wheels so that the shares add up to the mass and balance
// about the centre of mass in the body's ground plane (x, z). Of all such shares it takes the
// one closest to an even split (minimum-norm least squares); degenerate layouts (wheels in a
// line) drop the direction they cannot balance.
void PhysicsWorld::Impl::UpdateSprungMasses(Rigidbody* body) {
  BodyState& s = body->State();
  const Vector3 com = body->centerOfMass();
  const size_t n = s.wheels.size();
  bool same = s.sprungBodyMass == body->mass() && s.sprungCenterOfMass == com &&
              s.sprungWheelPositions.size() == n;
  for (size_t i = 0; same && i < n; ++i) {
    same = s.sprungWheelPositions[i] == FromBt(s.wheels[i]->State().localPose.getOrigin());
  }
  if (same) return;
  s.sprungBodyMass = body->mass();
  s.sprungCenterOfMass = com;
  s.sprungWheelPositions.resize(n);
  for (size_t i = 0; i < n; ++i)
    s.sprungWheelPositions[i] = FromBt(s.wheels[i]->State().localPose.getOrigin());
  if (n == 0) return;
  const double mass = body->mass();
  const double even = mass / static_cast<double>(n);
  // Constraint rows: sum m_i = M, sum m_i dx_i = 0, sum m_i dz_i = 0, with d = p - com.
  // m = even + A^T y where (A A^T) y = b - A·even.
  double dx[64], dz[64];
  const size_t count = std::min<size_t>(n, 64);
  double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  for (size_t i = 0; i < count; ++i) {
    dx[i] = s.sprungWheelPositions[i].x - com.x;
    dz[i] = s.sprungWheelPositions[i].z - com.z;
    sx += dx[i];
    sz += dz[i];
    sxx += dx[i] * dx[i];
    szz += dz[i] * dz[i];
    sxz += dx[i] * dz[i];
  }
  double g[3][3] = {{static_cast<double>(count), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
  double r[3] = {mass - even * static_cast<double>(count), -even * sx, -even * sz};
  // Solve with a small ridge so wheels in a line (a singular matrix) still get a best fit.
  const double scale = 1e-9 * (1.0 + sxx + szz);
  for (int i = 0; i < 3; ++i) g[i][i] += scale;
  double y[3] = {0, 0, 0};
  {
    double a[3][4];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a[i][j] = g[i][j];
      a[i][3] = r[i];
    }
    for (int col = 0; col < 3; ++col) {
      int pivot = col;
      for (int row = col + 1; row < 3; ++row) {
        if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
      }
      for (int j = 0; j < 4; ++j) std::swap(a[col][j], a[pivot][j]);
      if (std::fabs(a[col][col]) < 1e-12) continue;
      for (int row = 0; row < 3; ++row) {
        if (row == col) continue;
        const double f = a[row][col] / a[col][col];
        for (int j = col; j < 4; ++j) a[row][j] -= f * a[col][j];
      }
    }
    for (int i = 0; i < 3; ++i) y[i] = std::fabs(a[i][i]) < 1e-12 ? 0.0 : a[i][3] / a[i][i];
  }
  double total = 0;
  double shares[64];
  for (size_t i = 0; i < count; ++i) {
    shares[i] = std::max(0.0, even + y[0] + y[1] * dx[i] + y[2] * dz[i]);
    total += shares[i];
  }
  for (size_t i = 0; i < n; ++i) {
    const double share = i < count && total > 0 ? shares[i] * mass / total : 0.0;
    s.wheels[i]->sprungMass_ = static_cast<float>(share);
  }
}

void PhysicsWorld::Impl::UpdateWheels(float dt) {
  for (Rigidbody* body : bodies) {
    BodyState& s = body->State();
    if (s.wheels.empty()) continue;
    // Wheel positions relative to the body, for the sprung masses.
    for (WheelCollider* w : s.wheels) {
      ColliderState& cs = w->State();
      if (w->transform->ChangeCount() != cs.seenChange) {
        cs.seenChange = w->transform->ChangeCount();
        cs.localPose = LocalPoseInBody(w, body);
      }
    }
    UpdateSprungMasses(body);
    bool keepAwake = false;
    for (WheelCollider* w : s.wheels) keepAwake |= w->IsEnabled() && w->motorTorque != 0.0f;
    if (keepAwake) s.body->activate(true);
    const bool simulate = !body->isKinematic() && s.body->isActive();
    for (WheelCollider* w : s.wheels) {
      if (!w->IsEnabled()) {
        w->grounded_ = false;
        continue;
      }
      if (simulate) WheelStep(body, w, dt);
    }
  }
}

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
    if (IsLoneStatic(o) && shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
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

void PhysicsWorld::Impl::WheelStep(Rigidbody* body, WheelCollider* w, float dt) {
  BodyState& s = body->State();
  btRigidBody& rb = *s.body;
  const btTransform wheelPose = s.pose * w->State().localPose;
  const btVector3 up = wheelPose.getBasis().getColumn(1);
  const btVector3 origin = wheelPose.getOrigin();
  const float travel = std::max(0.0f, w->suspensionDistance);
  const float length = travel + std::max(0.0f, w->radius);

  RayCallback ray;
  ray.filter.mask = CollisionMaskOf(LayerBit(w)) & ~kIgnoreRaycastBit;
  ray.filter.hitTriggers = false;
  ray.filter.skipBody = body;
  ray.from = origin;
  ray.to = origin - up * length;
  CastWheel(body, w, ray);
  if (!ray.hasHit()) {
    w->grounded_ = false;
    w->compression_ = 0.0f;
    w->hit_.force = 0.0f;
    // A free wheel keeps turning, slowed by its damping and brakes.
    const float inertia = std::max(1e-3f, 0.5f * w->mass * w->radius * w->radius);
    w->angularVelocity_ += (w->motorTorque / inertia) * dt;
    const float slow = (w->brakeTorque + w->wheelDampingRate) / inertia * dt;
    w->angularVelocity_ = std::fabs(w->angularVelocity_) <= slow
                              ? 0.0f
                              : w->angularVelocity_ - std::copysign(slow, w->angularVelocity_);
    w->rpm_ = w->angularVelocity_ * 9.549296f;
    w->rotationAngle_ = std::fmod(w->rotationAngle_ + w->angularVelocity_ * dt * 57.29578f, 360.0f);
    return;
  }
  const float distance = static_cast<float>(ray.m_closestHitFraction) * length;
  const float compression = std::clamp(length - distance, 0.0f, travel);
  const btVector3 point = ray.hitPoint;
  btVector3 normal = ray.hitNormal.safeNormalize();
  Collider* ground = ray.collider;
  Rigidbody* groundBody = ground ? ground->attachedRigidbody() : nullptr;
  btVector3 relVel = rb.getVelocityInLocalPoint(point - rb.getCenterOfMassPosition());
  if (groundBody) {
    btRigidBody& g = *groundBody->State().body;
    relVel -= g.getVelocityInLocalPoint(point - g.getCenterOfMassPosition());
  }
  const float compressionSpeed = -static_cast<float>(relVel.dot(up));
  const JointSpring& spring = w->suspensionSpring;
  const float gravityLength = gravity.Magnitude();
  float force =
      w->sprungMass_ * gravityLength +
      spring.spring * (compression - std::clamp(spring.targetPosition, 0.0f, 1.0f) * travel) +
      spring.damper * compressionSpeed;
  force = std::max(0.0f, force);

  // Contact frame from the steer angle and the ground normal.
  const btQuaternion steer(up, w->steerAngle * SIMD_RADS_PER_DEG);
  const btVector3 wheelForward = quatRotate(steer, wheelPose.getBasis().getColumn(2));
  btVector3 forward = wheelForward - normal * wheelForward.dot(normal);
  if (forward.length2() < 1e-8f) forward = wheelForward;
  forward.normalize();
  const btVector3 sideways = normal.cross(forward);  // Cross(Up, Forward) = Right here

  const btVector3 application = point + up * w->forceAppPointDistance;
  const btVector3 relPos = application - rb.getCenterOfMassPosition();
  btVector3 total = up * force;

  // Tyre forces: each friction curve, scaled by its stiffness, limits the force that would
  // stop the contact point sliding within the step (stiffness 0: no tyre force).
  const float vForward = static_cast<float>(relVel.dot(forward));
  const float vSide = static_cast<float>(relVel.dot(sideways));
  const float speed = std::sqrt(vForward * vForward + vSide * vSide);
  const int substeps =
      std::max(1, speed < w->substepSpeedThreshold_ ? w->substepsBelow_ : w->substepsAbove_);
  const float holdMass = w->sprungMass_ > 0 ? w->sprungMass_ : body->mass();
  const float r = std::max(1e-3f, w->radius);
  const float inertia = std::max(1e-3f, 0.5f * w->mass * r * r);
  float forwardForce = 0.0f;
  const float sideSlip = std::atan2(vSide, std::max(std::fabs(vForward), 0.5f));
  w->hit_.sidewaysSlip = sideSlip;
  float sideForce = 0.0f;
  if (w->sidewaysFriction.stiffness > 0.0f) {
    const float limit = std::fabs(w->sidewaysFriction.Evaluate(sideSlip)) * force;
    sideForce = std::clamp(-vSide * holdMass / dt, -limit, limit);
  }
  if (w->forwardFriction.stiffness > 0.0f) {
    // The wheel's spin is integrated in sub-steps; the ground force follows the slip ratio.
    const float h = dt / static_cast<float>(substeps);
    float omega = w->angularVelocity_;
    float sum = 0.0f;
    for (int i = 0; i < substeps; ++i) {
      const float slip = (omega * r - vForward) / std::max(std::fabs(vForward), 1.0f);
      float fx = w->forwardFriction.Evaluate(slip) * force;
      float torque = w->motorTorque - fx * r;
      const float brake = w->brakeTorque + w->wheelDampingRate;
      const float next = omega + torque / inertia * h;
      const float braked = std::fabs(next) <= brake / inertia * h
                               ? 0.0f
                               : next - std::copysign(brake / inertia * h, next);
      omega = braked;
      sum += fx;
    }
    forwardForce = sum / static_cast<float>(substeps);
    w->angularVelocity_ = omega;
    w->hit_.forwardSlip = (omega * r - vForward) / std::max(std::fabs(vForward), 1.0f);
  } else {
    // No tyre force: the wheel just rolls with the ground.
    w->angularVelocity_ = vForward / r;
    w->hit_.forwardSlip = 0.0f;
  }
  total += forward * forwardForce + sideways * sideForce;
  rb.applyForce(total, relPos);
  if (groundBody && !groundBody->isKinematic()) {
    btRigidBody& g = *groundBody->State().body;
    g.applyForce(-total, application - g.getCenterOfMassPosition());
    g.activate();
  }

  w->grounded_ = true;
  w->compression_ = compression;
  w->hit_.point = FromBt(point);
  w->hit_.normal = FromBt(normal);
  w->hit_.forwardDir = FromBt(forward);
  w->hit_.sidewaysDir = FromBt(sideways);
  w->hit_.force = force;
  w->hit_.collider = ground;
  w->rpm_ = w->angularVelocity_ * 9.549296f;
  w->rotationAngle_ = std::fmod(w->rotationAngle_ + w->angularVelocity_ * dt * 57.29578f, 360.0f);
}

// ---------------------------------------------------------------- events

void PhysicsWorld::Impl::GatherContacts() {
  raw.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int n = manifold->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    // The layer matrix may have changed since Bullet last refreshed this manifold.
    if (!ShouldCollide(o0, o1)) continue;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& cp = manifold->getContactPoint(k);
      Collider* c0 = ResolveCollider(o0, cp.m_index0);
      Collider* c1 = ResolveCollider(o1, cp.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->isTrigger() || c1->isTrigger();
      if (cp.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
      PointRecord p{FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f),
                    FromBt(cp.m_normalWorldOnB), static_cast<float>(cp.getDistance()),
                    static_cast<float>(cp.getAppliedImpulse())};
      if (c0->InstanceId() > c1->InstanceId()) {
        std::swap(c0, c1);
        p.normal = -p.normal;
      }
      raw.push_back({c0, c1, p});
    }
  }
  std::stable_sort(raw.begin(), raw.end(), [](const RawPoint& x, const RawPoint& y) {
    if (x.a->InstanceId() != y.a->InstanceId()) return x.a->InstanceId() < y.a->InstanceId();
    return x.b->InstanceId() < y.b->InstanceId();
  });
  std::swap(previous, current);
  current.clear();
  points.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (current.empty() || current.back().a != raw[i].a || current.back().b != raw[i].b) {
      current.push_back({raw[i].a, raw[i].b, raw[i].a->isTrigger() || raw[i].b->isTrigger(),
                         static_cast<uint32_t>(points.size()), 0});
    }
    points.push_back(raw[i].p);
    ++current.back().pointCount;
  }
}

namespace {
enum EventKind { kEnter = 0, kStay = 1, kExit = 2 };

bool Removed(const std::vector<Collider*>& removed, const Collider* c) {
  return std::find(removed.begin(), removed.end(), c) != removed.end();
}

// Calls `call` on every active behaviour of the collider's object and, when the collider
// belongs to a body on another object, of the body's object; stops as soon as either collider
// has left the world or been switched off by an earlier callback.
template <typename Call>
void ForEachReceiver(Collider* self, Collider* other, const std::vector<Collider*>& removed,
                     Call&& call) {
  GameObject* objects[2] = {self->gameObject, nullptr};
  if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject != self->gameObject) {
    objects[1] = body->gameObject;
  }
  for (GameObject* o : objects) {
    if (!o) continue;
    const auto& comps = o->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(comps[i].get());
      if (!b || !b->IsActiveAndEnabled()) continue;
      if (!self->State().registered || !self->IsActiveAndEnabled()) return;
      if (!other->State().registered || Removed(removed, other)) return;
      call(b);
    }
  }
}
}  // namespace

void PhysicsWorld::Impl::DeliverTrigger(int kind, Collider* self, Collider* other) {
  ForEachReceiver(self, other, removedDuringDispatch, [&](Behaviour* b) {
    if (kind == kEnter)
      b->OnTriggerEnter(other);
    else if (kind == kStay)
      b->OnTriggerStay(other);
    else
      b->OnTriggerExit(other);
  });
}

void PhysicsWorld::Impl::DeliverCollision(int kind, const PairRecord& pair, bool selfIsA) {
  Collider* self = selfIsA ? pair.a : pair.b;
  Collider* other = selfIsA ? pair.b : pair.a;
  Collision& c = collision;
  c.collider = other;
  c.rigidbody = other->attachedRigidbody();
  c.gameObject = c.rigidbody ? c.rigidbody->gameObject : other->gameObject;
  c.transform = c.gameObject->transform;
  c.contacts.clear();
  Vector3 impulse;
  for (uint32_t i = 0; i < pair.pointCount; ++i) {
    const PointRecord& p = points[pair.firstPoint + i];
    const Vector3 n = selfIsA ? p.normal : -p.normal;
    c.contacts.push_back({p.point, n, p.separation, self, other});
    impulse += n * p.impulse;
  }
  c.impulse = impulse;
  Rigidbody* selfBody = self->attachedRigidbody();
  const Vector3 vSelf = selfBody ? FromBt(selfBody->State().stepStartVelocity) : Vector3::Zero();
  const Vector3 vOther =
      c.rigidbody ? FromBt(c.rigidbody->State().stepStartVelocity) : Vector3::Zero();
  c.relativeVelocity = vOther - vSelf;
  ForEachReceiver(self, other, removedDuringDispatch, [&](Behaviour* b) {
    if (kind == kEnter)
      b->OnCollisionEnter(c);
    else if (kind == kStay)
      b->OnCollisionStay(c);
    else
      b->OnCollisionExit(c);
  });
}

void PhysicsWorld::Impl::Dispatch() {
  dispatching = true;
  removedDuringDispatch.clear();
  auto key = [](const PairRecord& p) { return std::pair(p.a->InstanceId(), p.b->InstanceId()); };
  auto deliver = [&](int kind, const PairRecord& p) {
    if (Removed(removedDuringDispatch, p.a) || Removed(removedDuringDispatch, p.b)) return;
    if (p.trigger) {
      DeliverTrigger(kind, p.a, p.b);
      DeliverTrigger(kind, p.b, p.a);
    } else {
      DeliverCollision(kind, p, true);
      DeliverCollision(kind, p, false);
    }
  };
  size_t i = 0, j = 0;
  // Exits carry no contact points (the pair has separated), so an empty record is enough.
  while (i < current.size() || j < previous.size()) {
    if (j >= previous.size() || (i < current.size() && key(current[i]) < key(previous[j]))) {
      deliver(kEnter, current[i++]);
    } else if (i >= current.size() || key(previous[j]) < key(current[i])) {
      PairRecord gone = previous[j++];
      gone.pointCount = 0;
      deliver(kExit, gone);
    } else {
      deliver(current[i].trigger == previous[j].trigger ? kStay : kEnter, current[i]);
      ++i;
      ++j;
    }
  }
  dispatching = false;
  for (Collider* c : removedDuringDispatch) DropPairsOf(c);
  removedDuringDispatch.clear();
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers,
                           RaycastHit* hit) const {
  const Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero() || !(maxDistance > 0)) return false;
  const float length = CastLength(maxDistance);
  RayCallback cb;
  cb.filter = MakeFilter(layerMask, triggers, queriesHitTriggers);
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * length);
  impl_->world.rayTest(cb.from, cb.to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = FromBt(cb.hitPoint);
    hit->normal = FromBt(cb.hitNormal.safeNormalize());
    hit->distance = static_cast<float>(cb.m_closestHitFraction) * length;
    hit->collider = cb.collider;
  }
  return true;
}

namespace {
bool Sweep(btCollisionWorld& world, const btConvexShape& shape, const btQuaternion& rotation,
           const Vector3& origin, const Vector3& direction, float maxDistance,
           const QueryFilter& filter, RaycastHit* hit) {
  const Vector3 dir = direction.Normalized();
  if (dir == Vector3::Zero() || !(maxDistance > 0)) return false;
  const float length = CastLength(maxDistance);
  SweepCallback cb;
  cb.filter = filter;
  const btTransform from(rotation, ToBt(origin));
  const btTransform to(rotation, ToBt(origin + dir * length));
  world.convexSweepTest(&shape, from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->point = FromBt(cb.hitPoint);
    hit->normal = FromBt(cb.hitNormal.safeNormalize());
    hit->distance = static_cast<float>(cb.m_closestHitFraction) * length;
    hit->collider = cb.collider;
  }
  return true;
}
}  // namespace

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, uint32_t layerMask,
                              QueryTriggerInteraction triggers, RaycastHit* hit) const {
  btSphereShape sphere(std::max(1e-4f, radius));
  return Sweep(impl_->world, sphere, btQuaternion::getIdentity(), origin, direction, maxDistance,
               MakeFilter(layerMask, triggers, queriesHitTriggers), hit);
}

bool PhysicsWorld::BoxCast(const Vector3& center, const Vector3& halfExtents,
                           const Vector3& direction, const Quaternion& orientation,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                           RaycastHit* hit) const {
  btBoxShape box(ToBt(Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f))));
  return Sweep(impl_->world, box, ToBt(orientation), center, direction, maxDistance,
               MakeFilter(layerMask, triggers, queriesHitTriggers), hit);
}

namespace {
int Overlap(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose,
            const QueryFilter& filter, std::vector<Collider*>& results) {
  results.clear();
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(pose);
  OverlapCallback cb;
  cb.filter = filter;
  cb.query = &query;
  cb.results = &results;
  world.contactTest(&query, cb);
  std::sort(results.begin(), results.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  return static_cast<int>(results.size());
}
}  // namespace

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                QueryTriggerInteraction triggers,
                                std::vector<Collider*>& results) const {
  btSphereShape sphere(std::max(1e-4f, radius));
  return Overlap(impl_->world, sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)),
                 MakeFilter(layerMask, triggers, queriesHitTriggers), results);
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                             const Quaternion& orientation, uint32_t layerMask,
                             QueryTriggerInteraction triggers,
                             std::vector<Collider*>& results) const {
  btBoxShape box(ToBt(Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f))));
  return Overlap(impl_->world, box, btTransform(ToBt(orientation), ToBt(center)),
                 MakeFilter(layerMask, triggers, queriesHitTriggers), results);
}

}  // namespace wh

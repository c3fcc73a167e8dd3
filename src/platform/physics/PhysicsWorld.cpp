// The Bullet world behind the physics components: the system (the fixed step, interpolation,
// gravity), the world's set-up and the pair filter. The other jobs live in PhysicsWorld*.cpp.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace wh {

using namespace physics_detail;

namespace {

// Friction and bounce follow the two colliders' materials, not Bullet's product rule.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
  // A body is one Bullet object holding many colliders, so the index is needed to find which of
  // them was touched and use its own material.
  Collider* c0 = ResolveCollider(w0->getCollisionObject(), index0);
  Collider* c1 = ResolveCollider(w1->getCollisionObject(), index1);
  // A missing collider and a collider without a material both end as null, which the combine
  // functions treat as the default material.
  const PhysicMaterial* m0 = c0 ? c0->sharedMaterial().get() : nullptr;
  const PhysicMaterial* m1 = c1 ? c1->sharedMaterial().get() : nullptr;
  cp.m_combinedFriction = PhysicMaterial::CombinedFriction(m0, m1);
  cp.m_combinedRestitution = PhysicMaterial::CombinedBounciness(m0, m1);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- Bullet glue

PhysicsWorld::Impl::Impl(Engine& e)
    : engine(e),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration, bodies) {
  // The filter and the dispatcher call back into this object, so both are linked before any object
  // can join the world.
  filter.impl = this;
  dispatcher.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Static objects never move on their own: only moving objects get a new box each step.
  world.setForceUpdateAllAabbs(false);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Split impulse resolves penetration apart from the real velocities, so pushing overlapping
  // bodies out adds no bounce.
  world.getSolverInfo().m_splitImpulse = 1;
  // This hook is a Bullet global shared by every world in the process. Bullet calls it only for
  // contacts where an object carries the custom material callback flag.
  gContactAddedCallback = CombineMaterials;
}

// Unites the matrix rows of all layers in the set; an empty set gives 0, which collides with
// nothing.
uint32_t PhysicsWorld::Impl::CollisionMaskOf(uint32_t layerBits) const {
  uint32_t mask = 0;
  // Each turn clears the lowest set bit: 0b1010 yields layer 1, then 0b1000 yields layer 3, then
  // the loop ends. It stops at zero because __builtin_ctz(0) is undefined.
  for (uint32_t bits = layerBits; bits; bits &= bits - 1) {
    mask |= layers().CollisionMask(__builtin_ctz(bits));
  }
  return mask;
}

// A lone collider or trigger has one layer, while a body has the layers of all its solids. A body
// without solids yields 0, so the pair filter rejects it on layers. The tag must have a body or a
// collider set.
uint32_t PhysicsWorld::Impl::LayerBitsOf(const ObjectTag* tag) {
  if (tag->collider) return LayerBit(tag->collider);
  uint32_t bits = 0;
  for (Collider* c : tag->body->State().solids) bits |= LayerBit(c);
  return bits;
}

bool PhysicsWorld::Impl::ShouldCollide(const btCollisionObject* a,
                                       const btCollisionObject* b) const {
  const ObjectTag* ta = TagOf(a);
  const ObjectTag* tb = TagOf(b);
  if (!ta || !tb) return true;  // query objects
  // Most pairs the broadphase offers are cars or platforms over static ground: reject
  // those first.
  const bool triggerA = ta->collider && ta->collider->isTrigger();
  const bool triggerB = tb->collider && tb->collider->isTrigger();
  // Two solids that are both static or kinematic cannot push each other, so only a trigger or a
  // dynamic body makes the pair worthwhile.
  if (!triggerA && !triggerB && !IsDynamicBody(ta) && !IsDynamicBody(tb)) return false;
  // A trigger's tag holds no body, so the body it rides on comes from its home; a static collider
  // gives null.
  Rigidbody* ba = ta->body ? ta->body : (ta->collider ? ta->collider->State().home : nullptr);
  Rigidbody* bb = tb->body ? tb->body : (tb->collider ? tb->collider->State().home : nullptr);
  // Keeps a body from setting off its own triggers.
  if (ba && ba == bb) return false;
  // Two triggers meet only if at least one rides on a body.
  if (triggerA && triggerB && !ba && !bb) return false;
  const uint32_t bitsB = LayerBitsOf(tb);
  if (ta->collider) return (layers().CollisionMask(ta->collider->gameObject->layer) & bitsB) != 0;
  // A pair passes if any layer of one collides with any layer of the other. Only the first
  // object's matrix rows are read, so the answer is the same in either order only while the matrix
  // is symmetric.
  return (CollisionMaskOf(LayerBitsOf(ta)) & bitsB) != 0;
}

// ---------------------------------------------------------------- system

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() {
  // Components outlive nothing here: the engine destroys objects before systems. Whatever is
  // still registered (a component never disabled) only loses its Bullet object.
  for (Collider* c : impl_->lone) {
    // The components own their Bullet objects and may outlive this world, so each is detached and
    // its world pointer cleared before the world is freed.
    impl_->staticMoves.Unwatch(c);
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

// Creates the world on first use and hands it to the engine, which owns it from then on.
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
  // Bodies already registered must be brought into line with the new gravity as well.
  for (Rigidbody* b : impl_->bodies) impl_->UpdateBodyFlags(b);
}

size_t PhysicsWorld::BodyCount() const {
  return impl_->bodies.size();
}
const std::vector<Rigidbody*>& PhysicsWorld::Bodies() const {
  return impl_->bodies;
}
// Wheels are added separately because they are not among the compound's solids.
size_t PhysicsWorld::ColliderCount() const {
  size_t n = impl_->lone.size();
  for (Rigidbody* b : impl_->bodies) n += b->State().solids.size() + b->State().wheels.size();
  return n;
}

// The order matters: component changes reach Bullet first, wheel forces are applied before the
// step that integrates them, and poses and contacts are read only after it.
void PhysicsWorld::FixedStep(float dt) {
  impl_->SyncBeforeStep(dt);
  impl_->UpdateWheels(dt);
  // Zero substeps makes Bullet advance once by exactly dt, without its own time accumulator; the
  // engine's clock already fixes the step.
  impl_->world.stepSimulation(dt, 0, dt);
  ++impl_->stepIndex;
  impl_->WriteBackAfterStep();
  impl_->GatherContacts();
}

// Events wait until here, so their handlers do not run in the middle of FixedStep.
void PhysicsWorld::AfterFixedStep() {
  impl_->Dispatch();
}

void PhysicsWorld::RefreshSprungMasses(Rigidbody* body) {
  if (body->State().registered) impl_->UpdateSprungMasses(body);
}

void PhysicsWorld::StepWheelColliders(float dt) {
  impl_->UpdateWheels(dt);
}

// Draws interpolated bodies between their last two step poses, so what is shown trails the
// simulation by up to one step.
void PhysicsWorld::LateFrame() {
  Clock& clock = impl_->engine.GetClock();
  const double fixed = clock.FixedDeltaTime();
  // With a step of 0.02, a time of 1.03 and a fixed time of 1.02, alpha is 0.5, halfway between
  // the poses. A step of zero shows the latest pose.
  const float alpha =
      fixed > 0
          ? static_cast<float>(std::clamp((clock.Time() - clock.FixedTime()) / fixed, 0.0, 1.0))
          : 1.0f;
  for (Rigidbody* b : impl_->bodies) {
    BodyState& s = b->State();
    if (b->interpolation() != RigidbodyInterpolation::Interpolate || b->isKinematic()) continue;
    // Inactive bodies are left alone, which saves writing the same transform every frame.
    if (!s.body->isActive()) continue;
    btTransform t;
    t.setOrigin(s.prevPose.getOrigin().lerp(s.pose.getOrigin(), alpha));
    t.setRotation(s.prevPose.getRotation().slerp(s.pose.getRotation(), alpha));
    b->transform->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    // Remembers the change count after this write, so a later change by other code can be told
    // apart from it.
    s.writtenChange = b->transform->ChangeCount();
  }
}

}  // namespace wh

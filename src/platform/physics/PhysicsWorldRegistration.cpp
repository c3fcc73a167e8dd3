// PhysicsWorld: components entering and leaving the world, and the Bullet bodies behind rigid
// bodies (flags, mass properties, the compound of their colliders).
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/WheelCollider.h"

namespace wh {

using namespace physics_detail;

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddBody(Rigidbody* body) {
  BodyState& s = body->State();
  if (s.registered) return;
  s.registered = true;
  // AddToWorld below goes through UpdateBodyFlags, so a newly added body also picks up any
  // settings changed while it was unregistered.
  s.world = this;
  s.tag.body = body;
  s.body->setUserPointer(&s.tag);
  // Must be set before RebuildBody, which places the Bullet body from s.pose. Equal poses mean the
  // body starts without apparent motion.
  s.pose = s.prevPose = Pose(body->transform->Position(), body->transform->Rotation());
  impl_->bodies.push_back(body);
  impl_->RebuildBody(body);
  impl_->AddToWorld(body);
  // Colliders below now move with this body (unless a nearer body holds them).
  std::vector<Collider*> below;
  body->gameObject->GetComponentsInChildren<Collider>(below, false);
  for (Collider* c : below) {
    // Only colliders whose home changes are moved: one that stood alone now goes to this body,
    // while one held by a nearer body stays as it is.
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
  // Cleared before the loop below, so the body already counts as unregistered when its colliders
  // are attached again.
  s.registered = false;
  std::erase(impl_->bodies, body);
  // A copy, because Detach and Attach may change the body's own lists during the loop.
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
  // A changed centre of mass shifts every child of the compound, so the whole body is rebuilt and
  // not just its mass.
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
  // Detach comes first: the Bullet objects hold raw pointers to s.shape, so the shape may only be
  // released once nothing uses it.
  impl_->Detach(collider);
  impl_->DropPairsOf(collider);
  s.registered = false;
  s.world = nullptr;
  s.shape.reset();
  s.meshArrays.reset();
}

void PhysicsWorld::ColliderShapeChanged(Collider* collider) {
  if (!collider->State().registered) return;
  // The collider stays registered throughout and, unlike in RemoveCollider, its pairs are not
  // dropped.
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
  // Marks the transform's current state as already taken over; otherwise SyncBeforeStep would see
  // a move by the game and apply it a second time.
  s.writtenChange = body->transform->ChangeCount();
  if (!body->isKinematic()) {
    // A body Bullet dropped from the simulation (a non-finite pose overflows its bounds) joins
    // it again once it is put somewhere real.
    if (s.body->getActivationState() == DISABLE_SIMULATION)
      s.body->forceActivationState(ACTIVE_TAG);
    // activate() cannot leave DISABLE_SIMULATION by itself, hence the forced state above.
    s.body->activate(true);
  }
  impl_->world.updateSingleAabb(s.body.get());
  // Wheel cast caches filled under an older generation count as stale, so CastWheel gathers its
  // candidates again.
  ++impl_->objectGeneration;
  // Triggers are collision objects of their own, not children of the compound, so they have to be
  // carried along here. Their local poses are relative to the object's frame, not the centre of
  // mass.
  for (Collider* t : s.triggers) {
    t->State().object->setWorldTransform(objectPose * t->State().localPose);
    impl_->world.updateSingleAabb(t->State().object.get());
  }
}

// ---------------------------------------------------------------- bodies

BodyState::BodyState() {
  // Placeholder mass, inertia and shape until RebuildBody sets the real ones. There is no motion
  // state, so poses are copied by hand before and after each step.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape, btVector3(1, 1, 1));
  body = std::make_unique<btRigidBody>(info);
  // Lower than Bullet's defaults of 0.8 and 1.0, so a body must be closer to rest before it may
  // sleep.
  body->setSleepingThresholds(0.1f, 0.1f);
}

void PhysicsWorld::Impl::AddToWorld(Rigidbody* body) {
  BodyState& s = body->State();
  const uint32_t bits = LayerBitsOf(&s.tag);
  // With a group of 0 the body would match no mask in Bullet's default filter, so an empty layer
  // falls back to bit 1.
  world.addRigidBody(s.body.get(), static_cast<int>(bits ? bits : 1u), -1);
  ++objectGeneration;
  // Has to follow addRigidBody, which gives a dynamic body the world's gravity unless
  // BT_DISABLE_WORLD_GRAVITY is already set.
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
    // setActivationState cannot leave DISABLE_DEACTIVATION, so a body that was kinematic needs the
    // forced change before it can sleep again.
    if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
  // Written after the mass: setMassProps with mass 0 marks the body static, and these flags,
  // collected earlier, clear that again for a kinematic body.
  rb.setCollisionFlags(flags);
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(body->useGravity() && !body->isKinematic() ? ToBt(gravity) : btVector3(0, 0, 0));
  // Bullet scales velocity by (1 - damping)^dt, so this form gives exp(-drag * dt) whatever the
  // step length. A drag of 0.5 becomes a damping of about 0.39 and leaves about 61% of the speed
  // after one second.
  const float linearDamping = 1.0f - std::exp(-std::max(0.0f, body->drag()));
  const float angularDamping = 1.0f - std::exp(-std::max(0.0f, body->angularDrag()));
  rb.setDamping(linearDamping, angularDamping);
}

void PhysicsWorld::Impl::UpdateMassProperties(Rigidbody* body) {
  BodyState& s = body->State();
  btRigidBody& rb = *s.body;
  if (body->isKinematic()) return;
  // Bullet treats mass 0 as static, so a dynamic body keeps at least a tiny mass.
  const float mass = std::max(body->mass(), 1e-7f);
  // Inertia of a solid unit cube, m/12 * (1 + 1), used while the body has no solid colliders.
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
    // The volume is that of the shape's bounding box in its own frame. The floor gives flat shapes
    // some weight and keeps the division below valid. Boxes of volume 1 at x = 0 and 3 at x = 4
    // put the centre at x = 3.
    const float v = std::max(1e-6f, static_cast<float>(size.x() * size.y() * size.z()));
    weighted += FromBt(c->State().localPose.getOrigin()) * v;
    volume += v;
  }
  s.autoCenterOfMass = volume > 0 ? weighted / volume : Vector3::Zero();
  const Vector3 com = body->centerOfMass();
  // The body may still point at this compound until one of the branches below sets a new shape, so
  // its shape must not be used in between.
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
    // Bullet's body origin is the centre of mass, so children shift by its negative: with the
    // centre at y = 0.5, a collider at y = 2 becomes a child at y = 1.5. Children keep the order
    // of s.solids, which SyncBeforeStep relies on for its child index.
    const btTransform shift(btQuaternion::getIdentity(), -ToBt(com));
    for (Collider* c : s.solids)
      s.compound->addChildShape(shift * c->State().localPose, c->State().shape.get());
    s.body->setCollisionShape(s.compound.get());
  } else {
    s.body->setCollisionShape(&s.emptyShape);
  }
  // The object's pose stays fixed while the centre of mass may have moved, so the Bullet pose is
  // derived afresh.
  const btTransform massPose = MassFrame(s.pose, com);
  s.body->setWorldTransform(massPose);
  s.body->setInterpolationWorldTransform(massPose);
  UpdateMassProperties(body);
  if (wasInWorld) AddToWorld(body);
  s.sprungBodyMass = -1.0f;  // wheels share the mass again
}

}  // namespace wh

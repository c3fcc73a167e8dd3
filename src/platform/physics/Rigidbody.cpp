// Rigid body settings, pose and forces, read from and written to its Bullet body.
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace wh {

using namespace physics_detail;

namespace {

// Forces in Force and Acceleration mode act over one fixed step; Force and Impulse are per
// unit of mass.
bool PerStep(ForceMode mode) {
  return mode == ForceMode::Force || mode == ForceMode::Acceleration;
}
bool PerMass(ForceMode mode) {
  return mode == ForceMode::Force || mode == ForceMode::Impulse;
}

// A force wakes a sleeping body only when one step of it changes the body's speed or spin by
// more than the speeds below which the body falls asleep; on an awake body it leaves the sleep
// timer to those speeds. Resetting the timer on every force would keep a parked vehicle, whose
// wheels push on it with small holding forces every step, awake for good.
void WakeFor(btRigidBody& rb, const btVector3& velocityChange, const btVector3& spinChange) {
  // An awake body returns before activate(), which would restart its sleep timer.
  if (rb.isActive()) return;
  if (velocityChange.length() > rb.getLinearSleepingThreshold() ||
      spinChange.length() > rb.getAngularSleepingThreshold()) {
    rb.activate();
  }
}

}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
  // The world has to drop the body here, while state_ still exists; the members are destroyed
  // right after this destructor's body ends.
  if (state_->registered && state_->world) state_->world->RemoveBody(this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Current().AddBody(this);
}

void Rigidbody::OnDisable() {
  if (state_->world) state_->world->RemoveBody(this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false; infinity
  // passes that test and needs isfinite.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Warning("Mass {} of '{}' refused: it must be positive; keeping {}", mass,
                 gameObject ? gameObject->name : std::string(), mass_);
    return;
  }
  mass_ = mass;
  if (state_->world) state_->world->BodyMassPropertiesChanged(this);
}

Vector3 Rigidbody::velocity() const {
  return FromBt(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
  if (isKinematic_) return;
  state_->body->setLinearVelocity(ToBt(v));
  // Writing zero does not wake a sleeping body, so a caller that zeroes the velocity again and
  // again leaves it asleep.
  if (v != Vector3::Zero()) state_->body->activate();
}

Vector3 Rigidbody::angularVelocity() const {
  return FromBt(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (isKinematic_) return;
  // The limit scales the whole vector and so keeps the spin axis: with the default of 7, a request
  // of (0, 14, 0) becomes (0, 7, 0).
  state_->body->setAngularVelocity(ToBt(Vector3::ClampMagnitude(w, maxAngularVelocity_)));
  if (w != Vector3::Zero()) state_->body->activate();
}

Vector3 Rigidbody::centerOfMass() const {
  return centerOfMassSet_ ? centerOfMass_ : state_->autoCenterOfMass;
}

void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
  // Read before the two fields below change, because centerOfMass() chooses its answer from them.
  const Vector3 old = centerOfMass();
  centerOfMassSet_ = true;
  centerOfMass_ = localPoint;
  // The flag is already set by now, so even an unchanged point pins the centre and stops it
  // following autoCenterOfMass.
  if (old == localPoint && state_->registered) return;
  if (state_->world) {
    // The centre moves but the body does not: keep the velocity of the material at the new
    // centre, then rebuild the compound around it.
    btRigidBody& rb = *state_->body;
    // The shift is given in local space but the velocities are in world axes, so the body's
    // rotation is applied first.
    const btVector3 shift = quatRotate(state_->pose.getRotation(), ToBt(localPoint - old));
    // The velocity at an offset r from the centre is v + w x r. Spinning at 2 rad/s about y with
    // the centre shifted 1 m along x adds (0, 0, -2) m/s.
    rb.setLinearVelocity(rb.getLinearVelocity() + rb.getAngularVelocity().cross(shift));
    state_->world->BodyMassPropertiesChanged(this);
  }
}

void Rigidbody::ResetCenterOfMass() {
  // centerOfMass_ keeps its old value, but with the flag off centerOfMass() returns the automatic
  // centre instead.
  centerOfMassSet_ = false;
  if (state_->world) state_->world->BodyMassPropertiesChanged(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  // Until the body is registered its centre is worked out from the object's transform rather than
  // read from Bullet.
  if (!state_->registered) return transform->TransformPoint(centerOfMass());
  return FromBt(state_->body->getCenterOfMassPosition());
}

void Rigidbody::SetUseGravity(bool use) {
  // The field holds the setting; without a world there is nothing to notify and only the field
  // changes.
  useGravity_ = use;
  if (state_->world) state_->world->BodySettingsChanged(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (state_->world) state_->world->BodySettingsChanged(this);
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
  // Negative limits become 0, and so does NaN, because std::max returns its first argument when
  // the comparison fails. The new limit is applied by the next SetAngularVelocity; the current
  // spin is not touched here.
  maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

void Rigidbody::SetMaxDepenetrationVelocity(float metresPerSecond) {
  maxDepenetrationVelocity_ = std::max(0.0f, metresPerSecond);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(0.0f, drag);
  if (state_->world) state_->world->BodySettingsChanged(this);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (state_->world) state_->world->BodySettingsChanged(this);
}

bool Rigidbody::IsSleeping() const {
  // A kinematic or unregistered body reports awake whatever its Bullet activation state is.
  return state_->registered && !isKinematic_ && !state_->body->isActive();
}

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  // Both velocities are cleared first, so a later wake-up starts from rest instead of resuming the
  // old motion.
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (!isKinematic_) state_->body->activate(true);
}

Vector3 Rigidbody::position() const {
  // Uses the physics pose while registered, because with interpolation on the transform shows a
  // pose between two steps.
  return state_->registered ? FromBt(state_->pose.getOrigin()) : transform->Position();
}

Quaternion Rigidbody::rotation() const {
  return state_->registered ? FromBt(state_->pose.getRotation()) : transform->Rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
  // The transform is written first, since TeleportBody is handed only the body and not the target.
  transform->SetPosition(p);
  if (state_->world) state_->world->TeleportBody(this);
}

void Rigidbody::SetRotation(const Quaternion& q) {
  transform->SetRotation(q);
  if (state_->world) state_->world->TeleportBody(this);
}

void Rigidbody::MovePosition(const Vector3& p) {
  // Only records the target and moves nothing here; another call before the target is used
  // replaces it.
  state_->hasMovePosition = true;
  state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  state_->hasMoveRotation = true;
  state_->moveRotation = q.Normalized();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // A force on a kinematic or unregistered body is dropped, not kept for later.
  if (isKinematic_ || !state_->registered) return;
  btRigidBody& rb = *state_->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides a force by the mass, so multiplying by it here makes the result the same
      // acceleration for every mass.
      rb.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + f);
      break;
  }
  const float dt = PerStep(mode) ? Time::FixedDeltaTime() : 1.0f;
  // Estimates the speed gained in one step: 100 N on 50 kg over a 0.02 s step gives 100 * 0.02 /
  // 50 = 0.04 m/s, which WakeFor compares with the sleep threshold. The impulse modes take effect
  // at once, so their dt is 1.
  WakeFor(rb, f * (dt * (PerMass(mode) ? rb.getInvMass() : 1.0f)), btVector3(0, 0, 0));
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                   ForceMode mode) {
  if (isKinematic_ || !state_->registered) return;
  btRigidBody& rb = *state_->body;
  const btVector3 f = ToBt(force);
  // Bullet expects the offset from the centre of mass in world axes, not the world point itself.
  const btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      rb.applyForce(f * mass_, rel);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      rb.applyImpulse(f * mass_, rel);
      break;
  }
  const float dt = PerStep(mode) ? Time::FixedDeltaTime() : 1.0f;
  // Brings the four modes to one impulse: Force gives f * dt, Acceleration f * mass * dt, Impulse
  // f, and VelocityChange f * mass. The linear and spin changes below both follow from it.
  const btVector3 impulse = f * (dt * (PerMass(mode) ? 1.0f : mass_));
  WakeFor(rb, impulse * rb.getInvMass(), rb.getInvInertiaTensorWorld() * rel.cross(impulse));
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_ || !state_->registered) return;
  btRigidBody& rb = *state_->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse gives the world inertia tensor; multiplying by it cancels Bullet's
      // own division, so t acts as an angular acceleration.
      rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + t);
      break;
  }
  const float dt = PerStep(mode) ? Time::FixedDeltaTime() : 1.0f;
  // Torques pass through the inverse inertia to become a change of spin; in the other two modes t
  // already is one, apart from the time step.
  WakeFor(rb, btVector3(0, 0, 0), PerMass(mode) ? rb.getInvInertiaTensorWorld() * t * dt : t * dt);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
  const Vector3 center = worldCenterOfMass();
  // The lowered point only tilts the push upwards; distance and falloff are measured from the real
  // explosion position.
  const Vector3 from = explosionPosition - Vector3::Up() * upwardsModifier;
  Vector3 away = center - from;
  const float distance = (center - explosionPosition).Magnitude();
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // With radius 10 and the centre 3 m away the falloff is 1 - 3 / 10 = 0.7, so a force of 100
  // pushes with 70. At exactly the radius it is 0.
  const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
  away = away.Normalized();
  // A centre right on the lowered point has no direction to flee in, so it is pushed straight up.
  if (away == Vector3::Zero()) away = Vector3::Up();
  AddForce(away * (explosionForce * falloff), mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  const btRigidBody& rb = *state_->body;
  return FromBt(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
  return GetPointVelocity(transform->TransformPoint(localPoint));
}

std::unique_ptr<Component> Rigidbody::Clone() const {
  // The copy gets its own fresh BodyState, so velocity, registration and pending moves stay with
  // the original; only the settings are carried over.
  auto copy = std::make_unique<Rigidbody>();
  copy->mass_ = mass_;
  copy->centerOfMass_ = centerOfMass_;
  copy->centerOfMassSet_ = centerOfMassSet_;
  copy->useGravity_ = useGravity_;
  copy->isKinematic_ = isKinematic_;
  copy->interpolation_ = interpolation_;
  copy->maxAngularVelocity_ = maxAngularVelocity_;
  copy->maxDepenetrationVelocity_ = maxDepenetrationVelocity_;
  copy->drag_ = drag_;
  copy->angularDrag_ = angularDrag_;
  copy->SetEnabled(IsEnabled());
  return copy;
}

}  // namespace wh

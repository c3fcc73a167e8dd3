// Pedestrian walking, crossing, reactions to the bus, and death.
#include "platform/packages/pedestrians/PedestrianAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/pedestrians/PedestrianCrowd.h"
#include "platform/packages/pedestrians/PedestrianMobileOptimization.h"
#include "platform/packages/pedestrians/PedestrianNode.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace wh {
namespace {

// Runs one walker as a state machine driven by Update. Each frame a living walker first checks for
// an approaching bus, then flees, waits, or heads for its target node; reaching it picks the next
// node or a crossing. Horns and hits arrive from outside between updates and change the same
// state. timer_ is shared by the states with a different meaning in each: time since death, time
// left to flee, or time waited. Movement goes through the navigation agent when it is in use and
// on the mesh, and through Steer otherwise.
constexpr float kPersonalSpace = 0.9f;  // metres between walkers' centres
constexpr float kFleeSeconds = 2.0f;
constexpr float kBusPathHalfWidth = 2.5f;
constexpr float kBusLookAhead = 3.0f;  // seconds
// The ground under a walker walking by itself is probed every few frames (staggered between
// walkers): a ray is cheap, a controller's sweeps every frame are not.
constexpr int kGroundProbeEvery = 8;
// The ray starts 1 m above the feet, so that rising ground is still found, and is 3.5 m long,
// reaching 2.5 m below them.
constexpr float kProbeAbove = 1.0f, kProbeDepth = 2.5f;

Vector3 Flat(const Vector3& v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

// Falls back to default values without an owner, so callers need no null check.
const PedestrianTuning& PedestrianAgent::Tuning() const {
  static const PedestrianTuning kDefaults;
  return owner_ ? owner_->Tuning() : kDefaults;
}

PedestrianNode* PedestrianAgent::TargetNode() const {
  return target_.Get();
}

// Clearing the flag makes Update send the new node to the navigation agent, which would otherwise
// go on to the old one.
void PedestrianAgent::SetTargetNode(PedestrianNode* node) {
  target_ = node;
  destinationSent_ = false;
}

void PedestrianAgent::Start() {
  animator_ = GetComponent<Animator>();
  controller_ = GetComponent<CharacterController>();
  navAgent_ = GetComponent<NavMeshAgent>();
}

// A walker enabled again starts alive and walking, even if it was switched off as a corpse.
// Clearing grounded_ forces a ground probe on its first step, as it may have been moved meanwhile.
void PedestrianAgent::OnEnable() {
  state_ = State::Walking;
  grounded_ = false;
  toppled_ = 0.0f;
  PedestrianCrowd::Current().Add(this);
}

void PedestrianAgent::OnDisable() {
  if (auto* crowd = Engine::Current().GetSystem<PedestrianCrowd>()) crowd->Remove(this);
}

// The state is set before the owner is told, so the owner already sees a dead walker, and a second
// call does nothing.
void PedestrianAgent::Kill() {
  if (state_ == State::Dead) return;
  state_ = State::Dead;
  timer_ = 0.0f;
  if (NavMeshAgent* nav = navAgent_.Get()) nav->SetEnabled(false);
  if (crossingFrom_) --crossingFrom_->CrossingPeds;
  crossingFrom_ = nullptr;
  PlayState("Fall", 0.0f);
  if (owner_) owner_->OnPedestrianKilled(*this);
}

// A speed equal to the death speed is survived. A fatal hit sends the owner two reports, killed
// and then run over, while a direct Kill sends only the first.
void PedestrianAgent::HitBy(float speed) {
  if (state_ == State::Dead || speed <= Tuning().DeathSpeed) return;
  Kill();
  if (owner_) owner_->OnPedestrianRunOver(*this);
}

void PedestrianAgent::OnTriggerEnter(Collider* other) {
  // Only a vehicle's solid body strikes: the zones that ride a bus (its obstacle warning, its
  // traffic clearer) overlap walkers long before the bus itself does, and a kinematic body
  // (a traffic car on its rails) brakes for people instead.
  if (!other || other->isTrigger()) return;
  Rigidbody* body = other->attachedRigidbody();
  if (body && !body->isKinematic()) HitBy(body->velocity().Magnitude());
}

void PedestrianAgent::OnCollisionEnter(const Collision& collision) {
  HitBy(collision.relativeVelocity.Magnitude());
}

// side is the horizontal perpendicular of the heading. For a bus heading along (0, 0, 1) it is (1,
// 0, 0), so a walker 10 m ahead and 1 m towards +x flees to +x. A bus without a horizontal heading
// gives no side, and the walker runs straight away from it.
void PedestrianAgent::HearHorn(const Vector3& from, const Vector3& heading) {
  if (state_ == State::Dead) return;
  const Vector3 away = Flat(transform->Position() - from);
  const Vector3 side = Vector3::Cross(Vector3::Up(), Flat(heading)).Normalized();
  // In front of the bus: off its path to the nearer side; elsewhere: straight away from it.
  if (side.SqrMagnitude() > 0.0f && Vector3::Dot(away, Flat(heading)) > 0.0f) {
    StartFleeing(Vector3::Dot(away, side) >= 0.0f ? side : -side);
  } else {
    StartFleeing(away.Normalized());
  }
}

void PedestrianAgent::StartFleeing(const Vector3& away) {
  // Only a walker already on the crossing has been counted; one still waiting has crossingFrom_
  // set but is not in the count yet.
  if (state_ == State::Crossing && crossingFrom_) --crossingFrom_->CrossingPeds;
  crossingFrom_ = nullptr;
  state_ = State::Fleeing;
  // A walker exactly at the source has no direction away from it, so it runs the way it faces.
  fleeDirection_ = away.SqrMagnitude() > 0.0f ? away : transform->Forward();
  // Restarted on every call, and CheckBus also runs while fleeing, so the flight lasts until two
  // seconds after the last alarm.
  timer_ = kFleeSeconds;
  destinationSent_ = false;
}

// Predicts the closest approach, taking the bus's velocity as constant. With the walker at d = (1,
// 0, 20) from a bus moving at (0, 0, 10), t is 200 / 100 = 2 s and miss is (1, 0, 0): within the
// 2.5 m half width, so it flees to +x.
void PedestrianAgent::CheckBus() {
  Transform* bus = owner_ ? owner_->PlayerTransform() : nullptr;
  if (!bus) return;
  const Vector3 d = Flat(transform->Position() - bus->Position());
  if (d.SqrMagnitude() > Tuning().DangerZone * Tuning().DangerZone) return;
  const Rigidbody* body = bus->gameObject->GetComponent<Rigidbody>();
  const Vector3 v = body ? Flat(body->velocity()) : Vector3::Zero();
  const float speed2 = v.SqrMagnitude();
  // Below 1 m/s the bus is no threat, and the division by speed2 stays away from zero.
  if (speed2 < 1.0f) return;
  // Where the bus passes closest, and how soon.
  const float t = Vector3::Dot(d, v) / speed2;
  // A t of zero or less means that the bus is already level with the walker or moving away.
  if (t <= 0.0f || t > kBusLookAhead) return;
  const Vector3 miss = d - v * t;
  if (miss.SqrMagnitude() > kBusPathHalfWidth * kBusPathHalfWidth) return;
  const Vector3 side = Vector3::Cross(Vector3::Up(), v).Normalized();
  StartFleeing(Vector3::Dot(miss, side) >= 0.0f ? side : -side);
}

Vector3 PedestrianAgent::Separation() const {
  Vector3 push = Vector3::Zero();
  const Vector3 here = transform->Position();
  for (const PedestrianAgent* other : PedestrianCrowd::Current().Agents()) {
    if (other == this || other->state_ == State::Dead) continue;
    const Vector3 d = Flat(here - other->transform->Position());
    const float dist2 = d.SqrMagnitude();
    // Two walkers on the same spot have no direction to part in, and dist would bring a division
    // by nearly zero.
    if (dist2 >= kPersonalSpace * kPersonalSpace || dist2 < 1e-8f) continue;
    const float dist = std::sqrt(dist2);
    // The push falls linearly from almost 1 at contact to 0 at 0.9 m: at 0.45 m its length is 0.5.
    // Pushes from several neighbours add up.
    push += d * ((kPersonalSpace - dist) / (kPersonalSpace * dist));
  }
  return push;
}

// Turns towards the desired direction at a limited rate, 200 degrees per second at the default
// accuracy of 20, and then walks along the new facing. Facing away from the goal still leaves a
// fifth of the speed, so the walker turns in an arc and not on the spot.
void PedestrianAgent::Steer(const Vector3& desired, float speed, float dt) {
  Vector3 heading = Flat(transform->Forward()).Normalized();
  if (desired.SqrMagnitude() > 1e-6f) {
    const Quaternion want = Quaternion::LookRotation(desired);
    transform->SetRotation(
        Quaternion::RotateTowards(transform->Rotation(), want, manoeuvreAccuracy_ * 10.0f * dt));
    heading = Flat(transform->Forward()).Normalized();
  }
  // Walk where the body faces (no sideways sliding), eased while it still turns hard.
  const float ease = std::clamp(Vector3::Dot(heading, desired.Normalized()), 0.2f, 1.0f);
  Vector3 velocity = heading * (speed * ease);
  const auto* mobile = GetComponent<PedestrianMobileOptimization>();
  // Separation looks at every agent in the crowd, so optimised walkers do it on one frame in four.
  const bool cheap = mobile && mobile->optimize && (frame_ % 4) != 0;
  if (!cheap) velocity += Separation() * speed;
  if (CharacterController* cc = controller_.Get(); cc && cc->IsEnabled()) {
    cc->SimpleMove(velocity);
  } else {
    const Vector3 at = transform->Position() + velocity * dt;
    transform->SetPosition({at.x, FeetHeight(at), at.z});
  }
}

// Returns the last height found between probes, and also when a probe misses, so a gap in the
// ground does not drop the walker. Until the first hit, or with no ground layers, the given height
// is kept.
float PedestrianAgent::FeetHeight(const Vector3& at) {
  if (groundLayers_ == 0) return at.y;
  // The instance id shifts the turn: id 13 gives 5, so that walker probes on frames 3, 11, 19. One
  // that has found no ground yet probes every frame.
  const bool probe =
      !grounded_ ||
      (frame_ + static_cast<int>(InstanceId() % kGroundProbeEvery)) % kGroundProbeEvery == 0;
  RaycastHit hit;
  if (probe &&
      Physics::Raycast(at + Vector3{0.0f, kProbeAbove, 0.0f}, Vector3::Down(), hit,
                       kProbeAbove + kProbeDepth, groundLayers_, QueryTriggerInteraction::Ignore)) {
    groundY_ = hit.point.y;
    grounded_ = true;
  }
  return grounded_ ? groundY_ : at.y;
}

void PedestrianAgent::ChooseNextNode(PedestrianNode& at) {
  const PedestrianTuning& tuning = Tuning();
  // CrossChance is a percentage: at 30, about three arrivals in ten at a node with crossings
  // choose to cross.
  if (!at.ZebraCrossNodes.empty() && Random::Range(0.0f, 100.0f) < tuning.CrossChance) {
    PedestrianNode* across =
        at.ZebraCrossNodes[static_cast<size_t>(
                               Random::Range(0, static_cast<int>(at.ZebraCrossNodes.size())))]
            .Get();
    // A crossing whose far node is gone falls through to the ordinary choice along the pavement.
    if (across) {
      crossingFrom_ = &at;
      target_ = across;
      state_ = State::Waiting;
      timer_ = 0.0f;
      return;
    }
  }
  PedestrianNode* next = reverse_ ? at.PreNode.Get() : at.NextNode.Get();
  if (!next) {
    // A dead end: turn back, after a pause when the walker loops adaptively.
    reverse_ = !reverse_;
    // If the other direction has no node either, the target becomes null and Update leaves the
    // walker idle.
    next = reverse_ ? at.PreNode.Get() : at.NextNode.Get();
    if (loopAdaptive_ && loopDelay_ > 0.0f) {
      state_ = State::Waiting;
      timer_ = -loopDelay_;  // waits count up to zero
    }
  }
  target_ = next;
}

// The crossing is closed and the state set to walking before the next choice, because
// ChooseNextNode may put the walker straight into Waiting, which must not be overwritten.
void PedestrianAgent::ArriveAtNode() {
  PedestrianNode* at = target_.Get();
  destinationSent_ = false;
  if (state_ == State::Crossing) {
    if (crossingFrom_) --crossingFrom_->CrossingPeds;
    crossingFrom_ = nullptr;
    state_ = State::Walking;
  }
  if (at) ChooseNextNode(*at);
}

void PedestrianAgent::Topple(float dt) {
  // Without a fall clip the body itself goes over backwards onto the ground.
  if (animator_ && animator_->HasState("Fall")) return;
  // Falls at 240 degrees per second, so 90 degrees take 0.375 s; the last step is cut so the total
  // stops at exactly 90.
  const float step = std::min(90.0f - toppled_, 240.0f * dt);
  if (step <= 0.0f) return;
  toppled_ += step;
  transform->Rotate({-step, 0.0f, 0.0f});
}

void PedestrianAgent::PlayState(const char* name, float groundSpeed) {
  Animator* animator = animator_.Get();
  if (!animator) return;
  if (animator->CurrentStateName() != name && animator->HasState(name)) {
    animator->CrossFade(name, 0.15f);
  }
  const float clipSpeed = std::string_view(name) == "Run" ? kRunClipSpeed : kWalkClipSpeed;
  // Smaller people take shorter strides, so their clips play faster for the same speed.
  const float scale = std::max(0.1f, transform->LossyScale().y);
  // At 1.4 m/s a walker of scale 0.5 plays its walk clip at 1.4 / (1.4 * 0.5) = 2. States without
  // ground speed play at 1, so that a zero speed does not freeze them.
  animator->speed = groundSpeed > 0.0f ? groundSpeed / (clipSpeed * scale) : 1.0f;
}

void PedestrianAgent::Update() {
  const float dt = Engine::Current().GetClock().DeltaTime();
  ++frame_;
  if (state_ == State::Dead) {
    Topple(dt);
    timer_ += dt;
    if (timer_ >= Tuning().corpseDuration) gameObject->SetActive(false);
    return;
  }
  // Runs before the states are handled, so a walker that is waiting or crossing starts to flee in
  // the same frame.
  CheckBus();
  if (state_ == State::Fleeing) {
    timer_ -= dt;
    const float fleeSpeed = Tuning().FleeSpeed;
    PlayState("Run", fleeSpeed);
    NavMeshAgent* nav = navAgent_.Get();
    if (useNavigation_ && nav && nav->IsEnabled() && nav->isOnNavMesh()) {
      // On the mesh the crowd moves the body: send it to a point off the bus's way.
      if (!destinationSent_) {
        nav->SetSpeed(fleeSpeed);
        nav->SetIsStopped(false);
        // The distance is what can be run in the time left: at 4 m/s with 2 s to go, 8 m.
        nav->SetDestination(transform->Position() + fleeDirection_ * (fleeSpeed * timer_));
        destinationSent_ = true;
      }
    } else {
      Steer(fleeDirection_, fleeSpeed, dt);
    }
    if (timer_ <= 0.0f) {
      state_ = State::Walking;
      // The agent still holds the flight's destination, so the walk must send its node again.
      destinationSent_ = false;
    }
    return;
  }
  if (state_ == State::Waiting) {
    timer_ += dt;
    const bool crossing = crossingFrom_.Get() != nullptr;
    // A crossing with Stop set holds the walker only up to the wait limit; with Stop clear it goes
    // at once.
    const bool held = crossing && crossingFrom_->Stop && timer_ < Tuning().ZebraCrossWaitTime;
    PlayState("Idle", 0.0f);
    // A negative timer is the pause at a dead end, which ends when it reaches zero.
    if (timer_ < 0.0f || held) return;
    if (crossing && crossingFrom_->Stop) {
      // Waited long enough: go on along the pavement instead.
      PedestrianNode* from = crossingFrom_.Get();
      crossingFrom_ = nullptr;
      state_ = State::Walking;
      target_ = reverse_ ? from->PreNode : from->NextNode;
      return;
    }
    if (crossing) {
      // Counted only on stepping off; ArriveAtNode takes the walker out of CrossingPeds at the far
      // side, and StartFleeing does so if it runs off midway.
      ++crossingFrom_->CrossingPeds;
      ++crossingFrom_->Ccount;
    }
    state_ = crossing ? State::Crossing : State::Walking;
  }
  PedestrianNode* target = target_.Get();
  if (!target) {
    PlayState("Idle", 0.0f);
    return;
  }
  // Measured on the ground plane, so a node placed above or below the walker's feet can still be
  // reached.
  const Vector3 to = Flat(target->transform->Position() - transform->Position());
  if (to.Magnitude() <= navigationAccuracy_) {
    ArriveAtNode();
    return;
  }
  PlayState("Walk", walkingSpeed_);
  NavMeshAgent* nav = navAgent_.Get();
  if (useNavigation_ && nav && nav->IsEnabled() && nav->isOnNavMesh()) {
    if (!destinationSent_ || nav->isStopped()) {
      nav->SetSpeed(walkingSpeed_);
      nav->SetIsStopped(false);
      // If the agent refuses the destination the flag stays false, and the next frame tries again.
      destinationSent_ = nav->SetDestination(target->transform->Position());
    }
    return;
  }
  Steer(to, walkingSpeed_, dt);
}

}  // namespace wh

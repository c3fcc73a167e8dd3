// Collide-and-slide for a capsule: lift by the step height, slide sideways, settle down.
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace wh {
namespace {
constexpr int kSlideIterations = 3;
constexpr float kGroundSnap = 0.05f;
}  // namespace

bool CharacterController::CastBody(const Vector3& feet, const Vector3& direction, float distance,
                                   RaycastHit& hit) const {
  // A capsule sweep as three sphere sweeps: the lower end (above the step height), the middle
  // and the top. The nearest hit wins.
  const float lowest = radius + stepOffset;
  const float top = std::max(lowest, height - radius);
  const float levels[3] = {lowest, (lowest + top) * 0.5f, top};
  bool any = false;
  for (float level : levels) {
    RaycastHit h;
    if (Physics::SphereCast(feet + Vector3{0.0f, level, 0.0f}, radius, direction, h, distance,
                            layerMask, QueryTriggerInteraction::Ignore) &&
        (!any || h.distance < hit.distance)) {
      hit = h;
      any = true;
    }
  }
  return any;
}

Vector3 CharacterController::RideGround() {
  if (!grounded_ || !ground_) return Vector3::Zero();
  return ground_->TransformPoint(groundLocal_) - groundWorld_;
}

Vector3 CharacterController::SlideHorizontal(Vector3 feet, Vector3 motion) {
  for (int i = 0; i < kSlideIterations; ++i) {
    const float length = motion.Magnitude();
    if (length < 1e-5f) break;
    const Vector3 direction = motion / length;
    RaycastHit hit;
    if (!CastBody(feet, direction, length + skinWidth, hit)) {
      feet += motion;
      break;
    }
    flags_ = static_cast<CollisionFlags>(flags_ | Sides);
    const float travel = std::max(0.0f, hit.distance - skinWidth);
    feet += direction * travel;
    // What is left slides along the wall, kept level.
    Vector3 wall{hit.normal.x, 0.0f, hit.normal.z};
    wall = wall.SqrMagnitude() > 1e-6f ? wall.Normalized() : -direction;
    const Vector3 rest = direction * (length - travel);
    motion = rest - wall * Vector3::Dot(rest, wall);
  }
  return feet;
}

Vector3 CharacterController::SettleDown(Vector3 feet, float drop) {
  grounded_ = false;
  ground_ = nullptr;
  RaycastHit hit;
  const Vector3 centre = feet + Vector3{0.0f, radius, 0.0f};
  if (!Physics::SphereCast(centre, radius, Vector3::Down(), hit, drop + skinWidth, layerMask,
                           QueryTriggerInteraction::Ignore)) {
    return feet - Vector3{0.0f, drop, 0.0f};
  }
  feet.y -= std::max(0.0f, hit.distance - skinWidth);
  const float slope = Vector3::Angle(hit.normal, Vector3::Up());
  if (slope <= slopeLimit + 0.5f) {
    grounded_ = true;
    flags_ = static_cast<CollisionFlags>(flags_ | Below);
    ground_ = hit.transform();
    groundWorld_ = feet;
    if (ground_) groundLocal_ = ground_->InverseTransformPoint(feet);
  }
  return feet;
}

uint8_t CharacterController::Move(const Vector3& motion) {
  flags_ = None;
  const Vector3 before = transform->Position();
  Vector3 feet = before + RideGround();
  const Vector3 flat{motion.x, 0.0f, motion.z};
  // Up by the step height (as far as the headroom allows), across, then back down onto
  // whatever is there: a step lower than the lift is walked onto, a taller one stops the body.
  float lift = 0.0f;
  if (motion.y > 0.0f) {
    feet.y += motion.y;
  } else if (flat.SqrMagnitude() > 1e-10f && grounded_) {
    RaycastHit head;
    const Vector3 top = feet + Vector3{0.0f, height - radius, 0.0f};
    lift = stepOffset;
    if (Physics::SphereCast(top, radius, Vector3::Up(), head, stepOffset + skinWidth, layerMask,
                            QueryTriggerInteraction::Ignore)) {
      lift = std::max(0.0f, head.distance - skinWidth);
      flags_ = static_cast<CollisionFlags>(flags_ | Above);
    }
    feet.y += lift;
  }
  // The lower body below the lifted sweep: without lift the sweep starts at the step height,
  // so a low kerb stops the body only when it cannot be stepped onto.
  feet = SlideHorizontal(feet, flat);
  const float snap = grounded_ ? kGroundSnap : 0.0f;
  const float drop = lift + std::max(0.0f, -motion.y) + snap;
  const Vector3 landed = SettleDown(feet, drop);
  // Climbed more than a step in one go (a slope steeper than the limit): stay put.
  feet = landed.y - before.y > stepOffset + 1e-3f && !grounded_ ? feet : landed;
  transform->SetPosition(feet);
  const float dt = Engine::Current().GetClock().DeltaTime();
  if (dt > 0.0f) velocity_ = (feet - before) / dt;
  return flags_;
}

uint8_t CharacterController::SimpleMove(const Vector3& speed) {
  const float dt = Engine::Current().GetClock().DeltaTime();
  fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + Physics::gravity().y * dt;
  return Move(Vector3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
}

}  // namespace wh

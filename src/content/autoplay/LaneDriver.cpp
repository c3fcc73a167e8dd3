#include "content/autoplay/LaneDriver.h"

#include <algorithm>
#include <cmath>

#include "content/autoplay/RouteJunctions.h"
#include "platform/core/Angles.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace wh {
namespace {

// Bends are sampled this often along the path.
constexpr float kBendStep = 2.0f;
// The bend the steering prepares for: measured over this far either side of a point this far
// ahead (the wheels take a moment to turn).
constexpr float kBendLead = 2.0f, kBendSpan = 4.0f;
// The pull back onto the lane: wheel angle per metre off it, softened by speed (m/s).
constexpr float kPullGain = 1.5f, kPullSoftening = 1.0f;
// An amber light is run when stopping for it would take harder braking than this (m/s²).
constexpr float kAmberBraking = 3.5f;
// The bus's front stops this far short of a stop line.
constexpr float kStopLineMargin = 1.0f;
// Junctions nearer than this are looked into for cars (m).
constexpr float kJunctionLookAhead = 30.0f;
// Held this long (s) by a car in front but off its lane, the bus edges past it at walking pace
// for a while.
constexpr float kAtRest = 0.3f;
constexpr float kDeadlockWait = 5.0f, kEdgingTime = 3.0f, kEdgingSpeed = 1.5f;
// Below this target the bus is held on the brake rather than left to roll.
constexpr float kHoldBelow = 0.5f;

}  // namespace

float LaneDriver::BendSpeed(const PathAhead& path, float along) const {
  float best = settings.cruiseSpeed;
  const float end = std::min(path.Length(), along + settings.bendLookAhead);
  for (float s = along; s <= end; s += kBendStep) {
    const float curvature = path.CurvatureAt(s, settings.bendWindow);
    if (curvature < 1e-4f) continue;
    const float inBend = std::sqrt(settings.lateralAccel / curvature);
    best = std::min(best, std::sqrt(inBend * inBend + 2.0f * settings.braking * (s - along)));
  }
  return best;
}

float LaneDriver::FollowSpeed(float gap) const {
  if (!std::isfinite(gap)) return settings.cruiseSpeed;
  return std::sqrt(2.0f * settings.braking * std::max(0.0f, gap - settings.standOff));
}

float LaneDriver::Steer(const PathAhead& path, const Bus& bus, float along) const {
  // The bus is steered about a point halfway along its wheelbase: held on the lane there, its
  // front swings out of a bend and its rear cuts in by about the same, each half what they would
  // be were either end held on the lane, which keeps a twelve-metre bus off the corners.
  const Vector3 forward = Vector3{bus.forward.x, 0.0f, bus.forward.z}.Normalized();
  const Vector3 point = bus.rearAxle + forward * (settings.steerPointShare * bus.wheelbase);
  float aside = 0.0f;
  const float s =
      path.Locate(point, aside, along - 2.0f * bus.halfLength, along + 2.0f * bus.halfLength);
  const Vector3 onPath = path.PointAt(s);
  const Vector3 heading = path.HeadingAt(s);
  const Vector3 right{heading.z, 0.0f, -heading.x};
  const float offRight = Vector3::Dot(Vector3{point.x - onPath.x, 0.0f, point.z - onPath.z}, right);
  // The wheel angle the bend needs, the turn that lines the bus up with the lane, and a pull
  // back onto it that softens with speed.
  const float bend =
      std::atan(bus.wheelbase * path.CurvatureSigned(s + kBendLead, kBendSpan)) * Mathf::kRad2Deg;
  const float alignment = std::remainder(Yaw(heading) - Yaw(forward), 360.0f);
  const float pull = -std::atan2(kPullGain * offRight, std::max(0.0f, bus.speed) + kPullSoftening) *
                     Mathf::kRad2Deg;
  return std::clamp((bend + alignment + pull) / bus.maxSteerAngle, -1.0f, 1.0f);
}

LaneDriver::Decision LaneDriver::Decide(const PathAhead& path, const Bus& bus, float along,
                                        float gap) const {
  Decision d;
  d.gap = gap;
  if (path.Empty()) {
    d.throttle = -1.0f;  // nowhere to go: wait on the brake
    return d;
  }
  d.steer = Steer(path, bus, along);
  d.bendSpeed = BendSpeed(path, along);
  const float toEnd = std::max(0.0f, path.Length() - along);
  const float arrival =
      std::sqrt(settings.arrivalSpeed * settings.arrivalSpeed + 2.0f * settings.braking * toEnd);
  d.targetSpeed = std::min({settings.cruiseSpeed, d.bendSpeed, arrival, FollowSpeed(gap)});
  if (d.targetSpeed < kHoldBelow) {
    d.throttle = -1.0f;
  } else {
    d.throttle = std::clamp((d.targetSpeed - bus.speed) * settings.speedGain, -1.0f, 1.0f);
  }
  return d;
}

LaneDriver::Gaps LaneDriver::GapAhead(const PathAhead& path, const Bus& bus, float along,
                                      const Rigidbody* self) {
  Gaps gaps;
  if (path.Empty()) return gaps;
  if (mask_ == 0) mask_ = Engine::Current().GetLayers().GetMask({"Traffic", "Human"});
  const float front = along + bus.halfLength;
  const Vector3 forward = Vector3{bus.forward.x, 0.0f, bus.forward.z}.Normalized();
  const Vector3 right{forward.z, 0.0f, -forward.x};
  const float reach = front + settings.sensingRange;
  const float radius = 0.5f * settings.sensingRange + 4.0f;
  Vector3 centre = path.PointAt(front + 0.5f * settings.sensingRange);
  centre.y = bus.position.y + 1.0f;
  Physics::OverlapSphereNonAlloc(centre, radius, sensed_, mask_, QueryTriggerInteraction::Ignore,
                                 self);
  for (const Collider* collider : sensed_) {
    const Bounds box = collider->bounds();
    float off = 0.0f;
    const float at = path.Locate(box.center, off, along, reach);
    const float halfLength = std::max(box.extents.x, box.extents.z);
    if (off <= settings.inLaneOffset && at + halfLength >= front) {
      gaps.inLane = std::min(gaps.inLane, std::max(0.0f, at - halfLength - front));
    }
    // Whatever lane it is in, a body right in front of the bus is in its way.
    const Vector3 local{Vector3::Dot(box.center - bus.position, right), 0.0f,
                        Vector3::Dot(box.center - bus.position, forward)};
    const float ahead = local.z - bus.halfLength - std::min(box.extents.x, box.extents.z);
    if (std::abs(local.x) < settings.bodyClearance && ahead > -bus.halfLength &&
        ahead < settings.bodyReach) {
      gaps.inFront = std::min(gaps.inFront, std::max(0.0f, ahead));
    }
  }
  return gaps;
}

LaneDriver::Decision LaneDriver::Drive(PathAhead& path, const Bus& bus, const Rigidbody* self,
                                       RouteJunctions* junctions, const RoadNetwork* network) {
  float aside = 0.0f;
  const float along = path.Empty() ? 0.0f : path.Follow(bus.position, aside);
  const Gaps gaps = GapAhead(path, bus, along, self);
  // A car that has stopped in front of the bus but off its lane may be waiting for the bus in
  // turn: after a while the bus edges past it.
  const bool heldInFront = gaps.inFront < gaps.inLane && std::abs(bus.speed) < kAtRest;
  heldInFront_ = heldInFront ? heldInFront_ + Time::FixedDeltaTime() : 0.0f;
  if (heldInFront_ > kDeadlockWait) edgingPast_ = kEdgingTime;
  edgingPast_ = std::max(0.0f, edgingPast_ - Time::FixedDeltaTime());
  float gap = edgingPast_ > 0.0f ? gaps.inLane : std::min(gaps.inLane, gaps.inFront);
  if (junctions && network) {
    // A light that says stop, or a car inside the junction, is a standing car at the line.
    const float front = along + bus.halfLength;
    const float line =
        junctions->StopLineAhead(*network, front, bus.speed, kAmberBraking, kJunctionLookAhead);
    gap = std::min(gap, line - front + settings.standOff - kStopLineMargin);
  }
  Decision d = Decide(path, bus, along, gap);
  if (edgingPast_ > 0.0f && d.targetSpeed > kEdgingSpeed) {
    d.targetSpeed = kEdgingSpeed;
    d.throttle = std::clamp((kEdgingSpeed - bus.speed) * settings.speedGain, -1.0f, 1.0f);
  }
  return d;
}

}  // namespace wh

// The driving half of the bots: keeps a bus on its path (the navigator's route, lane by lane)
// and picks a speed that suits the bends ahead and the traffic in its lane, as the steer and
// throttle of the bus's external input. Planning is separate from sensing, so the decisions can
// be checked on what the bus would see.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "content/autoplay/PathAhead.h"
#include "platform/core/Vector3.h"

namespace wh {

class Collider;
class Rigidbody;
class RoadNetwork;
class RouteJunctions;

class LaneDriver {
 public:
  static constexpr float kNothingAhead = std::numeric_limits<float>::infinity();

  struct Settings {
    float cruiseSpeed = 12.5f;    // m/s on open road
    float lateralAccel = 1.6f;    // m/s² the bus may pull through a bend
    float braking = 1.8f;         // m/s² of planned slowing; full brake gives over twice that
    float bendLookAhead = 70.0f;  // m of path searched for bends
    float bendWindow = 5.0f;      // m each side over which a bend's turn is measured
    float arrivalSpeed = 6.0f;    // m/s when the path ends (at the stop)
    float sensingRange = 45.0f;   // m ahead of the front searched for traffic
    // m: a car or person whose centre is nearer the path than this is in the bus's lane (the
    // bus's half width and a car's; a car centred in the next lane is further).
    float inLaneOffset = 2.3f;
    float standOff = 4.0f;  // m left in front of the bus behind a stopped car
    // m either side of the bus's axis and ahead of its front in which anything stops it, on
    // its lane or not (a car waiting across a junction the bus turns through).
    float bodyClearance = 1.8f;
    float bodyReach = 12.0f;
    float speedGain = 0.6f;  // throttle per m/s of speed missing
    // Where the bus is held on its lane, as a share of the wheelbase ahead of the rear axle.
    float steerPointShare = 0.5f;
  };

  // What the bus is and where it stands. The rear axle is the point it turns about.
  struct Bus {
    Vector3 position;
    Vector3 forward;
    Vector3 rearAxle;
    float speed = 0.0f;  // m/s along its heading
    float halfLength = 6.0f;
    float wheelbase = 5.9f;
    float maxSteerAngle = 38.0f;  // degrees
  };

  struct Decision {
    float steer = 0.0f;
    float throttle = 0.0f;  // negative brakes
    float targetSpeed = 0.0f;
    float bendSpeed = 0.0f;
    float gap = kNothingAhead;
  };

  Settings settings;

  // The fastest speed from which the bus can still slow for every bend ahead of `along`.
  float BendSpeed(const PathAhead& path, float along) const;
  // The fastest speed from which the bus can still stop `standOff` short of a car `gap` ahead.
  float FollowSpeed(float gap) const;
  // Steer and throttle for a bus `along` metres down `path` with free road `gap` metres ahead
  // of its front.
  Decision Decide(const PathAhead& path, const Bus& bus, float along, float gap) const;
  // The free road ahead of the bus's front, up to the sensing range: to the nearest traffic car
  // or person in the bus's lane, and to the nearest right in front of it whatever its lane.
  struct Gaps {
    float inLane = kNothingAhead;
    float inFront = kNothingAhead;
  };
  // `self` is the bus's own body.
  Gaps GapAhead(const PathAhead& path, const Bus& bus, float along, const Rigidbody* self);
  // One step of driving: finds the bus on its path, looks ahead (traffic, and the route's
  // junctions when given) and decides.
  Decision Drive(PathAhead& path, const Bus& bus, const Rigidbody* self,
                 RouteJunctions* junctions = nullptr, const RoadNetwork* network = nullptr);

 private:
  float Steer(const PathAhead& path, const Bus& bus, float along) const;

  std::vector<Collider*> sensed_;
  uint32_t mask_ = 0;
  // How long a car off the lane has held the bus, and how much longer it edges past one.
  float heldInFront_ = 0.0f;
  float edgingPast_ = 0.0f;
};

}  // namespace wh

// One traffic car as the simulation sees it: where it is on its lanes, how fast it goes, what it
// is doing, and the two lanes it has chosen to take next.
#pragma once

#include <cstdint>

#include "platform/core/Vector3.h"
#include "platform/packages/roads/RoadLane.h"

namespace wh {

enum class TrafficCarState {
  Driving,         // free road or following
  Queuing,         // held by the car or the obstacle ahead
  StoppedAtLight,  // red or amber at the stop line
  GivingWay,       // waiting for the junction to clear
  Hit,             // struck by something that is not traffic; waits until left alone
};

const char* TrafficCarStateName(TrafficCarState state);

struct TrafficCar {
  bool active = false;
  int kind = 0;
  float length = 4.2f;
  float width = 1.8f;
  float speedFactor = 1.0f;  // share of the speed limit this driver likes
  int lane = kNoLane;
  int prevLane = kNoLane;  // where the rear may still be
  int next = kNoLane;
  int afterNext = kNoLane;
  float s = 0.0f;  // the front bumper's distance along `lane`
  float speed = 0.0f;
  float acceleration = 0.0f;
  TrafficCarState state = TrafficCarState::Driving;
  bool entryGranted = false;  // may cross the junction at the end of its lane
  float hitTimer = 0.0f;
  // An obstacle sensed ahead by the forward cast (the bus, a person): distance and its speed.
  float sensedGap = 1e9f;
  float sensedSpeed = 0.0f;
  int indicator = 0;  // -1 left, +1 right, 0 none
  // Sideways: how far right of its lane's centre the car runs, and where it is moving to (back
  // to the centre after a change of lanes, out into the oncoming lane to overtake).
  float lateral = 0.0f;
  float lateralTarget = 0.0f;
  // While changing lanes: the lane being left, which the body still reaches into, and how far
  // along it the front is beyond `s`.
  int changeFrom = kNoLane;
  float changeOffset = 0.0f;
  // Overtaking something standing on a one-lane road: where along our lane its front and rear
  // are, and its width.
  bool overtaking = false;
  float passFront = 0.0f;
  float passRear = 0.0f;
  float passWidth = 0.0f;
  float standingTime = 0.0f;  // how long the car has stood behind something that stands
  int lastStep = 0;           // the simulation's step it last moved in
  bool slow = false;          // far and out of view when it last thought: moves every few steps
  // World pose of the body's centre, refreshed every step.
  Vector3 position;
  Vector3 heading{0.0f, 0.0f, 1.0f};
  // Where the last pose found the front and rear on their polylines: the next search starts
  // there, as a car moves at most a segment or so per step.
  int frontSegment = 0;
  int rearSegment = 0;
};

}  // namespace wh

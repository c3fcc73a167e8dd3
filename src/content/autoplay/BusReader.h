// The player's bus as the driving bots read it: where it stands, its speed, and its steering
// geometry (rear axle, wheelbase, steering lock) measured from its own wheels, so that every bus
// the game sells is driven by its own size.
#pragma once

#include "content/autoplay/LaneDriver.h"
#include "platform/core/Vector3.h"

namespace wh {

class Transform;

class BusReader {
 public:
  // The bus the player drives in the running level, or null.
  static Transform* PlayerBus();
  // m/s along the bus's heading (negative when reversing).
  static float Speed(const Transform& bus);
  // The tightest circle the middle of the wheelbase can follow, with some steering to spare.
  static float MinimumRadius(const LaneDriver::Bus& bus);

  // Fills `out` for `bus`; false when it has no controller or no steered and fixed wheels. The
  // wheels are measured once per bus.
  bool Read(Transform& bus, LaneDriver::Bus& out);

 private:
  const Transform* measured_ = nullptr;
  Vector3 rearAxleLocal_;
  float wheelbase_ = 5.9f;
  float halfLength_ = 6.0f;
};

}  // namespace wh

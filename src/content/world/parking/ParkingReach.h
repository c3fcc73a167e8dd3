// Whether a parking level can be done by a 12 m bus: nothing stands on the bay or where the bus
// starts, the bus fits along the level's waypoints without touching an obstacle, and all of it
// lies on the practice area inside the edge walls. Plain geometry on the ground plane.
#pragma once

#include <string>
#include <vector>

#include "content/world/parking/ParkingLevelLayout.h"

namespace wh {

// A box on the ground: centre (x, z), heading in degrees, half extents along its right (x) and
// forward (y) directions.
struct ParkingBox {
  Vector2 centre;
  float yaw = 0.0f;
  Vector2 half;

  bool Overlaps(const ParkingBox& other) const;
  // Whether every corner lies inside `rect`.
  bool Inside(const ParkingRect& rect) const;
};

class ParkingReach {
 public:
  // The drawn bus is 2.55 by 12 m; the sweep adds a little room either side.
  static constexpr float kBusHalfWidth = 1.275f;
  static constexpr float kBusHalfLength = 6.0f;
  static constexpr float kSweepRoom = 0.2f;
  // How far apart the sweep places the bus along each leg of the way.
  static constexpr float kSweepStep = 0.5f;

  static ParkingBox Footprint(const ParkingObstacle& obstacle);
  static ParkingBox Bus(const Vector2& centre, float yaw, float room = kSweepRoom);
  static ParkingBox Spot(const ParkingSpotLayout& spot);
  // Every place of the bus along the waypoints, turned along each leg, and at the end turned
  // as the bay.
  static std::vector<ParkingBox> Sweep(const ParkingLevelLayout& level);
  // What keeps `level` from being played on `map`, one line each (empty when it can be);
  // `scenery` is what the grounds put around the practice area.
  static std::vector<std::string> Problems(const ParkingMap& map, const ParkingLevelLayout& level,
                                           const std::vector<ParkingObstacle>& scenery);
};

}  // namespace wh

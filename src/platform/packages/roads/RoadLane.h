// One drivable lane: a directed polyline with its width, speed limit and where it starts and ends.
// Road lanes run between junctions; connector lanes run through a junction from one road lane
// to the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

inline constexpr int kNoLane = -1;

// A bus-stop bay: a side pocket beside a stretch of a lane, from `start` to `end` metres.
struct LaneBay {
  float start = 0.0f;
  float end = 0.0f;
};

struct RoadLane {
  int id = kNoLane;
  std::string road;  // the road's name in the map (a connector names its junction)
  std::vector<Vector3> points;
  std::vector<float> distances;     // distance along the lane at each point, from 0
  std::vector<Vector3> directions;  // unit heading of each segment
  float width = 3.5f;
  float speedLimit = 13.9f;  // m/s
  // The speed a car can hold through the lane's tightest bend.
  float curveSpeed = 1e9f;
  int fromJunction = -1;
  int toJunction = -1;
  // Road lanes: the road they belong to (an index into the network's roads), their place among
  // the lanes running their way (0 the leftmost, by the centre line), how far right of the
  // road's centre line they run, and their neighbours.
  int roadIndex = -1;
  int laneIndex = 0;
  int laneCount = 1;
  float offset = 0.0f;
  int left = kNoLane;   // the lane to the left, same direction
  int right = kNoLane;  // the lane to the right, same direction
  // The innermost lane the other way, on a two-way road: where a car overtakes into.
  int oncoming = kNoLane;
  // Connector lanes: the road lane they leave, and how far along they run so close to another
  // connector from that lane that a car on either is in the other's way.
  int source = kNoLane;
  float sharedStart = 0.0f;
  // Road lanes: whether a car arriving at `toJunction` must give way there.
  bool giveWay = false;
  // Connector lanes: the junction they cross and their index among its connectors.
  int junction = -1;
  int connectorIndex = -1;
  std::vector<int> next;  // the lanes a car may take at this lane's end
  std::vector<LaneBay> bays;

  bool IsConnector() const { return junction >= 0; }
  bool IsKerbLane() const { return right == kNoLane; }
  // The last point's distance, kept by Measure: traffic asks for it many times a step.
  float Length() const { return length_; }
  // Position and unit heading at `s` metres along the lane (clamped to its ends).
  Vector3 PointAt(float s) const;
  Vector3 HeadingAt(float s) const;
  // Distance along the lane of the point nearest `p` on the horizontal plane, and its square
  // horizontal distance in `sqrDistance`.
  float Project(const Vector3& p, float& sqrDistance) const;
  // The stretch between `a` and `b` metres, shifted `rightOffset` metres to the right (a bay's
  // pocket, a road's centre line).
  std::vector<Vector3> Stretch(float a, float b, float rightOffset = 0.0f) const;
  // Recomputes `distances`, `directions` and `curveSpeed` after the points changed.
  void Measure(float lateralAcceleration);

 private:
  float length_ = 0.0f;
};

}  // namespace wh

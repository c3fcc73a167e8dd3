// A vehicle's path ahead as a polyline on the ground, read by distance along it: where a point
// lies along it and how far aside, the heading there, and how sharply it bends. Keeps its own
// arrays between updates, so following a route allocates nothing once it has seen the longest.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

class PathAhead {
 public:
  // Takes the path's points, from the vehicle's place on it onwards; heights are ignored. The
  // path is kept as points a couple of metres apart, and bends tighter than `minRadius` are
  // eased out (cut a little on their inside) until the vehicle can drive them.
  void Assign(const std::vector<Vector3>& points, float minRadius = 0.0f);
  void Clear() {
    points_.clear();
    distances_.clear();
    followed_ = 0.0f;
  }
  bool Empty() const { return points_.size() < 2; }
  float Length() const { return distances_.empty() ? 0.0f : distances_.back(); }
  // The point and unit heading `s` metres along the path (clamped to its ends).
  Vector3 PointAt(float s) const;
  Vector3 HeadingAt(float s) const;
  // The distance along the path of the point nearest `p`, and how far `p` lies from it. Only
  // the stretch from `from` to `to` metres is searched.
  float Locate(const Vector3& p, float& aside, float from = 0.0f, float to = 1e30f) const;
  // Locate for a vehicle driving the path: searched near where it was last found, so the
  // search stays short and a path that passes close to itself does not make it jump.
  float Follow(const Vector3& p, float& aside);
  // How sharply the path turns around `s` (1/m): the turn over a window of `window` metres
  // each side, over the window's length.
  float CurvatureAt(float s, float window) const;
  // The same, signed: positive where the path turns right.
  float CurvatureSigned(float s, float window) const;

 private:
  size_t SegmentAt(float s) const;
  void Resample(const std::vector<Vector3>& points);
  void EaseBends(float minRadius);
  void Measure();

  std::vector<Vector3> points_;
  std::vector<float> distances_;
  float followed_ = 0.0f;
};

}  // namespace wh

// Lane geometry: walking, projecting onto and measuring a polyline.
#include "platform/packages/roads/RoadLane.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

// Index of the segment holding distance `s` (the segment from points[i] to points[i + 1]).
size_t SegmentAt(const std::vector<float>& distances, float s) {
  // Finds the first point beyond `s` and steps back one: for distances 0, 10, 25 and s = 10 that
  // gives segment 1. At s = 25 the step back lands on the last point, which starts no segment, so
  // the minimum returns 1 again. Callers must make sure there are two points, or size() - 2 wraps
  // round.
  auto it = std::upper_bound(distances.begin(), distances.end(), s);
  size_t i = it == distances.begin() ? 0 : static_cast<size_t>(it - distances.begin()) - 1;
  return std::min(i, distances.size() - 2);
}

float HorizontalSqr(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

}  // namespace

Vector3 RoadLane::PointAt(float s) const {
  if (points.size() < 2) return points.empty() ? Vector3::Zero() : points[0];
  s = std::clamp(s, 0.0f, Length());
  size_t i = SegmentAt(distances, s);
  float span = distances[i + 1] - distances[i];
  // Two equal points in a row make a span of zero, which must not be divided by.
  float t = span > 0.0f ? (s - distances[i]) / span : 0.0f;
  return Vector3::LerpUnclamped(points[i], points[i + 1], t);
}

Vector3 RoadLane::HeadingAt(float s) const {
  if (points.size() < 2) return Vector3::Forward();
  size_t i = SegmentAt(distances, std::clamp(s, 0.0f, Length()));
  return (points[i + 1] - points[i]).Normalized();
}

// Tries every segment and keeps the nearest; on a tie the earlier one stays. With fewer than two
// points it returns 0 and leaves `sqrDistance` at 1e30.
float RoadLane::Project(const Vector3& p, float& sqrDistance) const {
  sqrDistance = 1e30f;
  float best = 0.0f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector3& a = points[i];
    float dx = points[i + 1].x - a.x, dz = points[i + 1].z - a.z;
    float len2 = dx * dx + dz * dz;
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    Vector3 q{a.x + dx * t, a.y, a.z + dz * t};
    float d2 = HorizontalSqr(p, q);
    if (d2 < sqrDistance) {
      sqrDistance = d2;
      // `t` is a share of the flat segment, while `distances` include height, so the share is
      // scaled by the measured length.
      best = distances[i] + t * (distances[i + 1] - distances[i]);
    }
  }
  return best;
}

std::vector<Vector3> RoadLane::Stretch(float a, float b, float rightOffset) const {
  std::vector<float> at{a};
  for (float d : distances) {
    if (d > a && d < b) at.push_back(d);
  }
  at.push_back(b);
  std::vector<Vector3> out;
  out.reserve(at.size());
  for (float d : at) {
    Vector3 h = HeadingAt(std::min(d + 1e-3f, Length()));
    // At an inner point the headings a millimetre before and after are averaged, so the shifted
    // line turns the corner along its bisector.
    if (d > 0.0f && d < Length()) h = (HeadingAt(d - 1e-3f) + h).Normalized();
    // Turning the heading (0, 0, 1) this way gives (1, 0, 0), its right-hand side.
    out.push_back(PointAt(d) + Vector3{h.z, 0.0f, -h.x} * rightOffset);
  }
  return out;
}

void RoadLane::Measure(float lateralAcceleration) {
  distances.assign(points.size(), 0.0f);
  directions.assign(points.size() > 1 ? points.size() - 1 : 0, Vector3::Forward());
  for (size_t i = 1; i < points.size(); ++i) {
    distances[i] = distances[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    Vector3 d = points[i] - points[i - 1];
    if (d.SqrMagnitude() > 0.0f) directions[i - 1] = d.Normalized();
  }
  length_ = distances.empty() ? 0.0f : distances.back();
  // The radius of a bend at an inner point is about the segment length over the turn angle.
  curveSpeed = 1e9f;
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    Vector3 a = (points[i] - points[i - 1]).Normalized();
    Vector3 b = (points[i + 1] - points[i]).Normalized();
    float angle = std::acos(std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f));
    if (angle < 1e-3f) continue;
    // Half of both neighbouring segments counts as the bend's length. Two 10 m segments meeting at
    // 0.5 rad give a radius of 20 m, and a lateral acceleration of 5 then allows 10 m/s. The
    // slowest bend sets the lane's speed.
    float segment = 0.5f * (distances[i + 1] - distances[i - 1]);
    float radius = segment / angle;
    curveSpeed = std::min(curveSpeed, std::sqrt(lateralAcceleration * radius));
  }
}

}  // namespace wh

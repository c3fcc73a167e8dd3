/*
 * Turns a list of route points into a ground polyline and answers questions about it by metres
 * travelled. Assign runs resampling, easing and measuring in that order, because easing moves
 * points and the distances must fit where they end up. Lookups then find a segment by binary
 * search in those distances and interpolate within it. Follow also keeps its last answer, which
 * narrows the next search.
 */
#include "content/autoplay/PathAhead.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Angles.h"

namespace wh {
namespace {

// The path is kept as points this far apart (m).
constexpr float kSpacing = 2.0f;
// Easing a bend stops after this many passes over the path, eased enough or not.
constexpr int kEasingPasses = 200;

Vector3 Flat(const Vector3& v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

void PathAhead::Assign(const std::vector<Vector3>& points, float minRadius) {
  Clear();
  Resample(points);
  if (minRadius > 0.0f) EaseBends(minRadius);
  Measure();
}

void PathAhead::Resample(const std::vector<Vector3>& points) {
  Vector3 last;
  float carried = 0.0f;  // metres since the last point kept
  for (size_t i = 0; i < points.size(); ++i) {
    const Vector3 p = Flat(points[i]);
    if (i == 0) {
      points_.push_back(p);
      last = p;
      continue;
    }
    const Vector3 step = p - last;
    const float length = step.Magnitude();
    // The last position stays put here, so a run of tiny steps still adds up until it is long
    // enough to count.
    if (length < 1e-4f) continue;
    // For points at 0, 3 and 5 m on a straight line, the first step keeps 2 and carries 1 m over,
    // so the second starts 1 m in and keeps 4. The end at 5 is added after the loop.
    for (float s = kSpacing - carried; s < length; s += kSpacing) {
      points_.push_back(last + step * (s / length));
    }
    carried = std::fmod(carried + length, kSpacing);
    last = p;
  }
  if (points.size() > 1 && (last - points_.back()).SqrMagnitude() > 1e-6f) points_.push_back(last);
}

void PathAhead::EaseBends(float minRadius) {
  // The turn between neighbouring segments a spacing long may be at most this (radians).
  const float maxTurn = kSpacing / minRadius;
  // With a radius of 10 m the limit is 2 / 10 = 0.2 rad, about 11.5 degrees at each point. The two
  // end points are never moved.
  for (int pass = 0; pass < kEasingPasses; ++pass) {
    bool eased = false;
    for (size_t i = 1; i + 1 < points_.size(); ++i) {
      const Vector3 a = points_[i] - points_[i - 1];
      const Vector3 b = points_[i + 1] - points_[i];
      // The remainder takes the short way round: from 350 to 10 degrees is a turn of 20, not 340.
      const float turn = std::abs(std::remainder(Yaw(b) - Yaw(a), 360.0f)) * Mathf::kDeg2Rad;
      if (turn <= maxTurn) continue;
      // Half-way to its neighbours' middle: the bend spreads over more of the path.
      points_[i] = points_[i] * 0.5f + (points_[i - 1] + points_[i + 1]) * 0.25f;
      eased = true;
    }
    if (!eased) break;
  }
}

void PathAhead::Measure() {
  distances_.clear();
  for (size_t i = 0; i < points_.size(); ++i) {
    distances_.push_back(i == 0 ? 0.0f
                                : distances_.back() + (points_[i] - points_[i - 1]).Magnitude());
  }
}

// Needs at least two points, which callers check first, as the size minus two would wrap round.
// With distances 0, 2, 4, an s of 3 gives segment 1, and so does 4 or more through the cap.
size_t PathAhead::SegmentAt(float s) const {
  const auto it = std::upper_bound(distances_.begin(), distances_.end(), s);
  const size_t i = it == distances_.begin() ? 0 : static_cast<size_t>(it - distances_.begin()) - 1;
  return std::min(i, points_.size() - 2);
}

Vector3 PathAhead::PointAt(float s) const {
  if (points_.empty()) return {};
  if (points_.size() == 1) return points_.front();
  const size_t i = SegmentAt(s);
  const float length = distances_[i + 1] - distances_[i];
  const float t = std::clamp((s - distances_[i]) / length, 0.0f, 1.0f);
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

Vector3 PathAhead::HeadingAt(float s) const {
  if (Empty()) return Vector3::Forward();
  const size_t i = SegmentAt(s);
  return (points_[i + 1] - points_[i]).Normalized();
}

float PathAhead::Locate(const Vector3& p, float& aside, float from, float to) const {
  const Vector3 q = Flat(p);
  float best = 0.0f, bestSqr = 1e30f;
  for (size_t i = Empty() ? 0 : SegmentAt(from); i + 1 < points_.size() && distances_[i] <= to;
       ++i) {
    const Vector3 ab = points_[i + 1] - points_[i];
    // Clamping keeps the nearest point within this segment, even when the vehicle is level with a
    // place beyond its ends.
    const float t = std::clamp(Vector3::Dot(q - points_[i], ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
    const float sqr = (points_[i] + ab * t - q).SqrMagnitude();
    if (sqr < bestSqr) {
      bestSqr = sqr;
      best = distances_[i] + t * (distances_[i + 1] - distances_[i]);
    }
  }
  aside = points_.empty() ? 0.0f : std::sqrt(bestSqr);
  return best;
}

float PathAhead::Follow(const Vector3& p, float& aside) {
  // Beyond this the vehicle has left its place on the path (a re-plan, a reset): search it all.
  constexpr float kWindow = 40.0f, kLost = 10.0f;
  followed_ = Locate(p, aside, followed_ - kWindow, followed_ + kWindow);
  if (aside > kLost) followed_ = Locate(p, aside);
  return followed_;
}

float PathAhead::CurvatureAt(float s, float window) const {
  return std::abs(CurvatureSigned(s, window));
}

float PathAhead::CurvatureSigned(float s, float window) const {
  if (Empty() || window <= 0.0f) return 0.0f;
  const float a = std::max(0.0f, s - window);
  const float b = std::min(Length(), s + window);
  // Near an end of the path the window is cut short, and dividing by what is left keeps the result
  // a true rate. Headings 30 degrees apart over 20 m give 0.52 / 20 = 0.026, a radius of about 38
  // m.
  if (b - a < 1e-3f) return 0.0f;
  const float turn = std::remainder(Yaw(HeadingAt(b)) - Yaw(HeadingAt(a)), 360.0f);
  return turn * Mathf::kDeg2Rad / (b - a);
}

}  // namespace wh

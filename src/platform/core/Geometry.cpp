// Bodies of the box queries.
#include "platform/core/Geometry.h"

#include <cmath>
#include <utility>

namespace wh {

bool Bounds::Contains(const Vector3& p) const {
  const Vector3 lo = Min(), hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
         hi.z >= olo.z;
}

void Bounds::Encapsulate(const Vector3& p) {
  // Works on corners, so the centre moves too: on one axis, -1..1 grown to hold 3 becomes -1..3,
  // with centre 1 and extent 2.
  SetMinMax(Vector3::Min(Min(), p), Vector3::Max(Max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
  SetMinMax(Vector3::Min(Min(), o.Min()), Vector3::Max(Max(), o.Max()));
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
  const Vector3 lo = Min(), hi = Max();
  // Each axis is clamped separately; an inside point comes back unchanged, which makes SqrDistance
  // 0.
  return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y),
          Mathf::Clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& p) const {
  return (ClosestPoint(p) - p).SqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: the ray is inside the box where it is inside all three pairs of faces.
  const Vector3 lo = Min(), hi = Max();
  float tNear = -Mathf::kInfinity, tFar = Mathf::kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to this pair of faces never crosses them, so only its origin decides, and
    // dividing by d is avoided.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
    // With a negative direction the ray meets the higher face first; swapping keeps t0 as the
    // entry.
    if (t0 > t1) std::swap(t0, t1);
    tNear = Mathf::Max(tNear, t0);
    tFar = Mathf::Min(tFar, t1);
    // Entering one slab after leaving another is a miss: spans 1..3 and 4..6 give tNear 4 and tFar
    // 3.
    if (tNear > tFar) return false;
  }
  // The box lies wholly behind the origin. `distance` is written only on a hit.
  if (tFar < 0.0f) return false;
  distance = Mathf::Max(tNear, 0.0f);
  return true;
}

}  // namespace wh

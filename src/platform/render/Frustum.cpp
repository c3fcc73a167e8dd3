// Planes from the rows of the clip matrix (each plane is a sum or difference of rows).
#include "platform/render/Frustum.h"

#include <cmath>

namespace wh {
namespace {

// Scales the plane so its normal has length 1 and distances come out in world units, which
// LightChoice::SeenMask relies on when it compares them with a light's reach. Coefficients (0, 0,
// 2, 6) become normal (0, 0, 1) and distance 3.
Plane FromCoefficients(const Vector4& c) {
  Plane p;
  const float length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
  const float inv = length > 0.0f ? 1.0f / length : 0.0f;
  p.normal = Vector3(c.x * inv, c.y * inv, c.z * inv);
  p.distance = c.w * inv;
  return p;
}

Vector4 Add(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
Vector4 Sub(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

}  // namespace

// A point is inside when -w <= x <= w in clip space, and likewise for y and z. So w + x >= 0 gives
// the left plane as row 3 plus row 0, and w - x >= 0 the right one as their difference.
Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  Frustum f;
  f.planes[0] = FromCoefficients(Add(r3, r0));
  f.planes[1] = FromCoefficients(Sub(r3, r0));
  f.planes[2] = FromCoefficients(Add(r3, r1));
  f.planes[3] = FromCoefficients(Sub(r3, r1));
  f.planes[4] = FromCoefficients(Add(r3, r2));
  f.planes[5] = FromCoefficients(Sub(r3, r2));
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Plane& p : planes) {
    // The box corner furthest along the plane's normal.
    const Vector3 far(box.center.x + (p.normal.x >= 0.0f ? box.extents.x : -box.extents.x),
                      box.center.y + (p.normal.y >= 0.0f ? box.extents.y : -box.extents.y),
                      box.center.z + (p.normal.z >= 0.0f ? box.extents.z : -box.extents.z));
    // If even this corner is behind the plane, the other seven are too, so one test per plane is
    // enough.
    if (p.GetDistanceToPoint(far) < 0.0f) return false;
  }
  return true;
}

// Points exactly on a plane count as inside.
bool Frustum::Contains(const Vector3& point) const {
  for (const Plane& p : planes) {
    if (p.GetDistanceToPoint(point) < 0.0f) return false;
  }
  return true;
}

}  // namespace wh

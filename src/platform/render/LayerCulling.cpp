// Layer distances; the nearest point of a box counts, so large objects do not pop out early.
#include "platform/render/LayerCulling.h"

#include <cmath>

namespace wh {

float LayerCulling::DistanceFor(const Distances& distances, int layer, float farClipPlane) {
  // Checked before the array is indexed; an unknown layer falls back to the far plane instead of
  // reading out of bounds.
  if (layer < 0 || layer >= Layers::kCount) return farClipPlane;
  const float own = distances[static_cast<size_t>(layer)];
  return own > 0.0f ? own : farClipPlane;
}

float LayerCulling::DistanceTo(const Bounds& box, const Vector3& eye, const Vector3& forward,
                               bool spherical) {
  if (spherical) return std::sqrt(box.SqrDistance(eye));
  const Vector3 f = forward.Normalized();
  const float centre = Vector3::Dot(box.center - eye, f);
  // Half the box's length as seen along the view direction. A box centred 100 metres ahead with
  // extents (1, 1, 5), viewed along z, reaches 5 metres towards the eye and so counts as 95 away.
  const float reach = std::fabs(box.extents.x * f.x) + std::fabs(box.extents.y * f.y) +
                      std::fabs(box.extents.z * f.z);
  return centre - reach;
}

bool LayerCulling::WithinDistance(const Distances& distances, bool spherical, float farClipPlane,
                                  int layer, const Bounds& box, const Vector3& eye,
                                  const Vector3& forward) {
  // A box behind the eye has a negative planar distance and passes here; Camera::IsVisible leaves
  // it to the frustum test.
  return DistanceTo(box, eye, forward, spherical) <= DistanceFor(distances, layer, farClipPlane);
}

}  // namespace wh

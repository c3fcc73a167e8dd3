// Per-layer draw distances of a camera: a layer's objects stop being drawn beyond its
// distance (0 = the far clip plane), measured along the view direction or, with spherical
// culling, as a sphere around the camera.
#pragma once

#include <array>

#include "platform/core/Geometry.h"
#include "platform/core/Layers.h"

namespace wh {

class LayerCulling {
 public:
  using Distances = std::array<float, Layers::kCount>;

  // The distance that applies to `layer`: its own when positive, else the far plane. Layers
  // outside 0..31 use the far plane.
  static float DistanceFor(const Distances& distances, int layer, float farClipPlane);

  // How far the box is from the camera for culling: from the nearest point of the box, either
  // straight-line (spherical) or along `forward` (planar; negative when behind the camera).
  static float DistanceTo(const Bounds& box, const Vector3& eye, const Vector3& forward,
                          bool spherical);

  // Whether a box on `layer` is within that layer's distance.
  static bool WithinDistance(const Distances& distances, bool spherical, float farClipPlane,
                             int layer, const Bounds& box, const Vector3& eye,
                             const Vector3& forward);
};

}  // namespace wh

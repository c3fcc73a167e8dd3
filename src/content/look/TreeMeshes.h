// The meshes of one tree shape, built in code from a seed: a tapered trunk and a crown of layered
// lumps (broadleaf), stacked cones (conifer) or low lumps on the ground (bush), faceted, with the
// leaf colour varied per layer in the vertex colours. Each comes with a far stand-in of a few
// triangles.
#pragma once

#include <cstdint>
#include <memory>

#include "content/look/Vegetation.h"

namespace wh {

class Mesh;

struct TreeMeshes {
  // Null for bushes, which have no trunk.
  std::shared_ptr<Mesh> trunk;
  std::shared_ptr<Mesh> trunkFar;
  std::shared_ptr<Mesh> crown;
  std::shared_ptr<Mesh> crownFar;
  // The trunk at its foot, for the collider.
  float trunkRadius = 0.0f;
  float trunkHeight = 0.0f;

  static TreeMeshes Build(TreeKind kind, uint64_t seed);
};

}  // namespace wh

// Procedural meshes: boxes (sharp and rounded), cylinders, planes, spheres, capsules and
// road strips extruded along a path. All centred on the origin with y up unless noted, with
// normals, texture coordinates and bounds filled in.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

class Mesh;

class MeshBuilder {
 public:
  static std::shared_ptr<Mesh> Box(const Vector3& size);
  // A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
  static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 4);
  // Axis along y, from -height/2 to +height/2, with caps.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
  // In the xz plane facing up; texture repeats `tiles` times across each side.
  static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1,
                                     float tiles = 1.0f);
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
  // Axis along y; `height` is the full length including both round ends.
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24,
                                       int rings = 8);
  // A flat strip `width` wide along `path` (points in order, at least 2), lifted by `lift`;
  // v runs `vPerMetre` per metre along the path, u from 0 on the left edge to 1 on the right.
  static std::shared_ptr<Mesh> RoadStrip(const std::vector<Vector3>& path, float width,
                                         float vPerMetre = 0.1f, float lift = 0.0f);
};

}  // namespace wh

// Gathers placed copies of small meshes into one mesh, so that a bus's static parts of one
// material draw in a single call.
#pragma once

#include <memory>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/render/Mesh.h"

namespace wh {

class MeshMerger {
 public:
  // Adds `part` scaled, then rotated, then moved to `position`.
  MeshMerger& Add(const Mesh& part, const Vector3& position,
                  const Quaternion& rotation = Quaternion::Identity(),
                  const Vector3& scale = Vector3::One());
  MeshMerger& Add(const std::shared_ptr<Mesh>& part, const Vector3& position,
                  const Vector3& eulerDegrees = Vector3::Zero()) {
    return Add(*part, position, Quaternion::Euler(eulerDegrees));
  }
  bool Empty() const { return vertices_.empty(); }
  size_t TriangleCount() const { return triangles_.size() / 3; }
  std::shared_ptr<Mesh> Build(std::string name) const;

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> triangles_;
};

}  // namespace wh

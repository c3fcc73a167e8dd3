/*
 * Appends each part's transformed vertices to common arrays and shifts its triangle indices to
 * match. Build leaves those arrays as they are, so more parts may be added and Build called again.
 */
#include "content/vehicles/MeshMerger.h"

namespace wh {

MeshMerger& MeshMerger::Add(const Mesh& part, const Vector3& position, const Quaternion& rotation,
                            const Vector3& scale) {
  // Must be read before this part's vertices go in: with 24 already gathered, its index 3 becomes
  // 27.
  const auto base = static_cast<uint32_t>(vertices_.size());
  const auto& normals = part.Normals();
  const auto& uvs = part.UVs();
  for (size_t i = 0; i < part.VertexCount(); ++i) {
    const Vector3& v = part.Vertices()[i];
    vertices_.push_back(position + rotation * Vector3(v.x * scale.x, v.y * scale.y, v.z * scale.z));
    // Normals of a non-uniform scale go by the inverse scale.
    const Vector3 n = i < normals.size() ? normals[i] : Vector3::Up();
    // Divides by each scale axis, so none may be zero.
    normals_.push_back(
        (rotation * Vector3(n.x / scale.x, n.y / scale.y, n.z / scale.z)).Normalized());
    // A part without UVs still adds one entry per vertex, keeping the arrays equally long.
    uvs_.push_back(i < uvs.size() ? uvs[i] : Vector2());
  }
  for (uint32_t index : part.Triangles()) triangles_.push_back(base + index);
  return *this;
}

std::shared_ptr<Mesh> MeshMerger::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->SetVertices(vertices_);
  mesh->SetNormals(normals_);
  mesh->SetUVs(uvs_);
  mesh->SetTriangles(triangles_);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace wh

// Triangle mesh data: positions, normals, tangents, colours, texture coordinates and indices.
// Meshes are shared (std::shared_ptr); the drawing backend re-uploads one whose Version() moved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace wh {

class Mesh {
 public:
  std::string name;

  // The setters copy into the mesh's own arrays, reusing their storage, so a dynamic mesh
  // rebuilt every frame with the same sizes does not allocate.
  void SetVertices(const std::vector<Vector3>& vertices);
  void SetNormals(const std::vector<Vector3>& normals);
  void SetTangents(const std::vector<Vector4>& tangents);
  void SetColors(const std::vector<Color>& colors);
  void SetUVs(const std::vector<Vector2>& uvs);
  void SetTriangles(const std::vector<uint32_t>& triangles);
  void Clear();

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector4>& Tangents() const { return tangents_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<Vector2>& UVs() const { return uvs_; }
  const std::vector<uint32_t>& Triangles() const { return triangles_; }
  size_t VertexCount() const { return vertices_.size(); }

  // In-place writes for a mesh rewritten often at fixed sizes (tyre-mark strips), sparing the
  // setters' copies: change the elements (never the sizes), then call Touched().
  std::vector<Vector3>& EditVertices() { return vertices_; }
  std::vector<Vector3>& EditNormals() { return normals_; }
  std::vector<Vector4>& EditTangents() { return tangents_; }
  std::vector<Color>& EditColors() { return colors_; }
  void Touched() { ++version_; }

  // Local-space box around the vertices (empty box at the origin for no vertices).
  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateBounds();
  // Smooth normals from the triangles, weighted by face area.
  void RecalculateNormals();

  // A hint that the mesh is rewritten often (the backend then streams it).
  void MarkDynamic() { dynamic_ = true; }
  bool IsDynamic() const { return dynamic_; }
  uint64_t Version() const { return version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  bool dynamic_ = false;
  uint64_t version_ = 1;
};

}  // namespace wh

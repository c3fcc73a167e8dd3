// Mesh arrays and the derived bounds and normals.
#include "platform/render/Mesh.h"

namespace wh {

// Bounds and normals are not derived here. After changing positions, call RecalculateBounds and
// RecalculateNormals, or the old values stay in place.
void Mesh::SetVertices(const std::vector<Vector3>& vertices) {
  vertices_.assign(vertices.begin(), vertices.end());
  ++version_;
}
void Mesh::SetNormals(const std::vector<Vector3>& normals) {
  normals_.assign(normals.begin(), normals.end());
  ++version_;
}
void Mesh::SetTangents(const std::vector<Vector4>& tangents) {
  tangents_.assign(tangents.begin(), tangents.end());
  ++version_;
}
void Mesh::SetColors(const std::vector<Color>& colors) {
  colors_.assign(colors.begin(), colors.end());
  ++version_;
}
void Mesh::SetUVs(const std::vector<Vector2>& uvs) {
  uvs_.assign(uvs.begin(), uvs.end());
  ++version_;
}
void Mesh::SetTriangles(const std::vector<uint32_t>& triangles) {
  triangles_.assign(triangles.begin(), triangles.end());
  ++version_;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  uvs_.clear();
  triangles_.clear();
  bounds_ = Bounds();
  ++version_;
}

// Leaves version_ alone, so a change of bounds by itself does not signal a re-upload.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3::Zero());
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // A triangle with an index past the vertices is skipped, and the loop condition drops one or
    // two leftover indices.
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // Clockwise triangles seen from the front, as in every left-handed mesh here.
    const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // n is left unnormalised: its length is twice the triangle's area, which gives larger faces
    // more weight in the sum.
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  // A vertex that no triangle uses, or whose faces cancel out, has a zero sum and no direction, so
  // it gets up.
  for (Vector3& n : normals_) n = n.SqrMagnitude() > 0.0f ? n.Normalized() : Vector3::Up();
  ++version_;
}

}  // namespace wh

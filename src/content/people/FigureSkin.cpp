// Merging and rigid skinning of a figure's body parts.
#include "content/people/FigureSkin.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {

void FigureSkin::AddPart(Transform* bone, const Mesh& mesh, const Vector3& at, const Vector3& size,
                         const Color& color) {
  auto found = std::find(bones_.begin(), bones_.end(), bone);
  const int boneIndex = static_cast<int>(found - bones_.begin());
  if (found == bones_.end()) bones_.push_back(bone);
  const uint32_t base = static_cast<uint32_t>(bindPositions_.size());
  const Vector3 inverse{1.0f / size.x, 1.0f / size.y, 1.0f / size.z};
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    bindPositions_.push_back(at + Vector3::Scale(mesh.Vertices()[i], size));
    const Vector3 n = i < mesh.Normals().size() ? mesh.Normals()[i] : Vector3::Up();
    bindNormals_.push_back(Vector3::Scale(n, inverse).Normalized());
    vertexBone_.push_back(boneIndex);
    colors_.push_back(color);
  }
  for (uint32_t index : mesh.Triangles()) triangles_.push_back(base + index);
}

void FigureSkin::Finish() {
  mesh_ = std::make_shared<Mesh>();
  mesh_->name = "Figure";
  mesh_->MarkDynamic();
  positions_.resize(bindPositions_.size());
  normals_.resize(bindNormals_.size());
  Refresh();
  mesh_->SetColors(colors_);
  // Untextured, but given texture coordinates so that an upload need not make up its own.
  mesh_->SetUVs(std::vector<Vector2>(bindPositions_.size()));
  mesh_->SetTriangles(triangles_);
  // Fixed bounds round any pose (arms out, lying down): no per-frame recalculation.
  mesh_->SetBounds(Bounds({0.0f, 0.9f, 0.0f}, {2.2f, 2.2f, 2.2f}));
  gameObject->AddComponent<MeshFilter>()->mesh = mesh_;
  gameObject->AddComponent<MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Material>(Color::White(), "Figure"));
}

void FigureSkin::Refresh() {
  if (!mesh_) return;
  const Matrix4x4 toRoot = transform->WorldToLocalMatrix();
  size_t v = 0;
  int current = -1;
  Matrix4x4 m;
  for (; v < bindPositions_.size(); ++v) {
    if (vertexBone_[v] != current) {
      current = vertexBone_[v];
      m = toRoot * bones_[static_cast<size_t>(current)]->LocalToWorldMatrix();
    }
    positions_[v] = m.MultiplyPoint3x4(bindPositions_[v]);
    normals_[v] = m.MultiplyVector(bindNormals_[v]);
  }
  mesh_->SetVertices(positions_);
  mesh_->SetNormals(normals_);
}

void FigureSkin::LateUpdate() {
  if (!refreshedByIK) Refresh();
}

}  // namespace wh

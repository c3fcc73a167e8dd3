// Merging and rigid skinning of a figure's body parts, on the CPU per figure or shared between
// figures of one build and posed on the GPU.
#include "content/people/FigureSkin.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedRenderer.h"

namespace wh {
namespace {

// Gathers a figure's parts by bone and turns them into something drawable in one of two ways.
// Parts, paints and stretch are collected first; Finish then either hands shared meshes, bones and
// paints to a SkinnedRenderer, or bakes a mesh of the figure's own that Refresh poses on the CPU.
// Both ways go through Merge, which leaves vertices in their bones' frames. Since Finish copies
// paints and stretch, they must be set before it. The assertion ensures that the renderer has a
// slot for every paint FinishInstanced copies.
static_assert(FigureSkin::kPaintCount <= SkinnedRenderer::kPaintSlots);

// Fixed bounds round any pose (arms out, lying down): no per-frame recalculation.
const Bounds kPoseBounds({0.0f, 0.9f, 0.0f}, {2.2f, 2.2f, 2.2f});

// Adds the value's raw bytes, so T must be plain data without padding, or equal values could give
// different keys.
template <typename T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Meshes and the material shared by figures alive now; they go when the last figure does.
std::map<std::string, std::weak_ptr<Mesh>>& SharedMeshes() {
  // Weak pointers, so the map keeps no mesh alive; an expired entry stays under its key and
  // SharedMesh fills it again.
  static std::map<std::string, std::weak_ptr<Mesh>> meshes;
  return meshes;
}
std::shared_ptr<Material> SharedMaterial() {
  static std::weak_ptr<Material> kept;
  std::shared_ptr<Material> m = kept.lock();
  if (!m) {
    m = std::make_shared<Material>(Color::White(), "Figure");
    kept = m;
  }
  return m;
}

}  // namespace

void FigureSkin::AddPart(Transform* bone, const Shape& shape, const Vector3& at,
                         const Vector3& size, Paint paint, bool stretched) {
  auto found = std::find(bones_.begin(), bones_.end(), bone);
  if (found == bones_.end()) bones_.push_back(bone);
  const int boneIndex =
      static_cast<int>(std::find(bones_.begin(), bones_.end(), bone) - bones_.begin());
  Part part{boneIndex, {}, at, size, paint, stretched};
  // Only raw pointers are kept, so the caller must hold the shape's meshes until Finish has merged
  // them.
  for (int i = 0; i < kLevels; ++i) part.levels[i] = shape.levels[i].get();
  parts_.push_back(part);
  if (shape.levels[0]) vertexCount_ += shape.levels[0]->VertexCount();
}

// The parts in their bones' frames; `stretch` scales the stretched parts' positions.
FigureSkin::Merged FigureSkin::Merge(int level, const Vector3& stretch) const {
  Merged s;
  for (const Part& part : parts_) {
    if (!part.levels[level]) continue;
    const Mesh& mesh = *part.levels[level];
    const Vector3 k = part.stretched ? stretch : Vector3::One();
    // Normals scale by the inverse so that they stay perpendicular to the surface: at size (2, 1,
    // 1) a normal of (0.71, 0.71, 0) becomes (0.45, 0.89, 0). No component of size or stretch may
    // be zero.
    const Vector3 inverse{1.0f / (part.size.x * k.x), 1.0f / (part.size.y * k.y),
                          1.0f / (part.size.z * k.z)};
    // Each mesh numbers its vertices from 0; after a first part of 24 vertices, the second part's
    // index 0 becomes 24.
    const uint32_t base = static_cast<uint32_t>(s.positions.size());
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
      // The stretch applies to the part's offset as well as its shape, so stretched parts keep
      // their places relative to each other.
      s.positions.push_back(
          Vector3::Scale(part.at + Vector3::Scale(mesh.Vertices()[i], part.size), k));
      const Vector3 n = i < mesh.Normals().size() ? mesh.Normals()[i] : Vector3::Up();
      s.normals.push_back(Vector3::Scale(n, inverse).Normalized());
      s.colors.push_back(paints_[static_cast<size_t>(part.paint)]);
      s.bones.push_back(part.bone);
      s.paints.push_back(static_cast<float>(part.paint));
      s.stretch.push_back(part.stretched ? 1.0f : 0.0f);
    }
    for (uint32_t index : mesh.Triangles()) s.triangles.push_back(base + index);
  }
  return s;
}

// The build's mesh of one level as SkinnedRenderer reads it, made by the first figure of the
// build; the parts' shapes of the level tell the levels apart.
std::shared_ptr<Mesh> FigureSkin::SharedMesh(int level) const {
  // The key holds everything that shapes the shared mesh. Paint colours and stretch are left out
  // because each figure gives its own to its renderer; anything new that alters the merged
  // vertices must be added here.
  std::string key;
  Append(key, bones_.size());
  for (const Part& p : parts_) {
    Append(key, p.bone);
    Append(key, p.levels[level]);
    Append(key, p.at);
    Append(key, p.size);
    Append(key, p.paint);
    Append(key, p.stretched);
  }
  std::weak_ptr<Mesh>& kept = SharedMeshes()[key];
  if (std::shared_ptr<Mesh> mesh = kept.lock()) return mesh;
  const Merged s = Merge(level, Vector3::One());
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Figure" + std::to_string(level);
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  for (size_t i = 0; i < s.positions.size(); ++i) {
    // Per-vertex data travels in the usual channels: a stretched Top part on bone 4 gets the
    // coordinates (4, 2) and a red of 1. The stretch itself is not baked in, hence Merge with a
    // scale of one.
    uvs.emplace_back(static_cast<float>(s.bones[i]), s.paints[i]);
    colors.emplace_back(s.stretch[i], 0.0f, 0.0f, 1.0f);
  }
  mesh->SetVertices(s.positions);
  mesh->SetNormals(s.normals);
  mesh->SetUVs(uvs);
  mesh->SetColors(colors);
  mesh->SetTriangles(s.triangles);
  mesh->SetBounds(kPoseBounds);
  // The map's reference is weak, so the mesh lives on only through the pointer returned to the
  // caller.
  kept = mesh;
  return mesh;
}

void FigureSkin::Finish(Drawing drawing) {
  switch (drawing) {
    case Drawing::Instanced:
      FinishInstanced(kLevels);
      break;
    case Drawing::InstancedFullDetail:
      FinishInstanced(1);
      break;
    case Drawing::PerFigure:
      FinishPerFigure();
      break;
  }
}

void FigureSkin::FinishInstanced(int levels) {
  auto* renderer = gameObject->AddComponent<SkinnedRenderer>();
  // With one level, only the full shapes from distance 0 are listed, so there is nothing cheaper
  // to change to.
  for (int level = 0; level < levels; ++level)
    renderer->lods.push_back({SharedMesh(level), kLevelFrom[level], level > 0});
  for (size_t i = 0; i < paints_.size(); ++i) renderer->paints[i] = paints_[i];
  renderer->stretch = stretch_;
  renderer->localBounds = kPoseBounds;
  renderer->SetBones(bones_);
  renderer->SetSharedMaterial(SharedMaterial());
}

void FigureSkin::FinishPerFigure() {
  bind_ = Merge(0, stretch_);
  mesh_ = std::make_shared<Mesh>();
  mesh_->name = "Figure";
  mesh_->MarkDynamic();
  positions_.resize(bind_.positions.size());
  normals_.resize(bind_.normals.size());
  // Needs mesh_, bind_ and the sized arrays from above, and gives the mesh its vertices before the
  // triangles that index them.
  Refresh();
  mesh_->SetColors(bind_.colors);
  // Untextured, but given texture coordinates so that an upload need not make up its own.
  mesh_->SetUVs(std::vector<Vector2>(bind_.positions.size()));
  mesh_->SetTriangles(bind_.triangles);
  mesh_->SetBounds(kPoseBounds);
  gameObject->AddComponent<MeshFilter>()->mesh = mesh_;
  gameObject->AddComponent<MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Material>(Color::White(), "Figure"));
}

void FigureSkin::Refresh() {
  // Instanced figures have no mesh_ of their own and leave here.
  if (!mesh_) return;
  const Matrix4x4 toRoot = transform->WorldToLocalMatrix();
  int current = -1;
  Matrix4x4 m;
  for (size_t v = 0; v < bind_.positions.size(); ++v) {
    // Merge writes each part's vertices in one run, so the matrix is worked out only when the bone
    // changes: parts on bones 0, 0 and 1 need it twice, however many vertices they have. Starting
    // from -1 forces it for the first vertex.
    if (bind_.bones[v] != current) {
      current = bind_.bones[v];
      m = toRoot * bones_[static_cast<size_t>(current)]->LocalToWorldMatrix();
    }
    positions_[v] = m.MultiplyPoint3x4(bind_.positions[v]);
    // Turns the normal without the translation. It is not normalised again, so its length holds
    // only while the matrix carries no scale.
    normals_[v] = m.MultiplyVector(bind_.normals[v]);
  }
  mesh_->SetVertices(positions_);
  mesh_->SetNormals(normals_);
}

void FigureSkin::LateUpdate() {
  // Avoids posing the mesh twice a frame, or before the limbs are bent. The flag is not cleared
  // here, so whoever sets it takes over calling Refresh from then on.
  if (!refreshedByIK) Refresh();
}

}  // namespace wh

// Chunks are keyed by material, layer and cell (from the centre of each object's world box);
// vertices move into the root's space, so moving the root afterwards moves the chunks with it.
#include "platform/render/StaticBatch.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/LodMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

using ChunkKey = std::tuple<Material*, int, int, int>;

struct Chunk {
  std::shared_ptr<Material> material;
  int layer = 0;
  std::vector<MeshRenderer*> sources;
};

bool Mergeable(const MeshRenderer& r, const GameObject& root) {
  if (!r.IsActiveAndEnabled() || r.gameObject == &root) return false;
  const Mesh* mesh = r.GetMesh();
  if (!mesh || mesh->IsDynamic() || mesh->Triangles().empty()) return false;
  // A mesh with a far stand-in (a chunk batched before, say) would lose it in the merge.
  if (r.gameObject->GetComponent<LodMesh>()) return false;
  const std::shared_ptr<Material> m = r.SharedMaterial();
  return m && !m->IsTransparent();
}

struct MergedArrays {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector4> tangents;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> triangles;
};

// Appends one mesh moved by `toRoot`; arrays a mesh lacks are filled with what the shader
// assumes when they are missing, so every merged array keeps one entry per vertex.
void Append(MergedArrays& out, const Mesh& mesh, const Matrix4x4& toRoot) {
  const Matrix4x4 normalMatrix = toRoot.Inverse().Transpose();
  const auto base = static_cast<uint32_t>(out.vertices.size());
  const size_t n = mesh.VertexCount();
  for (size_t i = 0; i < n; ++i) {
    out.vertices.push_back(toRoot.MultiplyPoint3x4(mesh.Vertices()[i]));
    const Vector3 normal =
        i < mesh.Normals().size() ? mesh.Normals()[i] : Vector3(0.0f, 1.0f, 0.0f);
    out.normals.push_back(normalMatrix.MultiplyVector(normal).Normalized());
    if (i < mesh.Tangents().size()) {
      const Vector4& t = mesh.Tangents()[i];
      const Vector3 moved = toRoot.MultiplyVector(Vector3(t.x, t.y, t.z)).Normalized();
      out.tangents.emplace_back(moved.x, moved.y, moved.z, t.w);
    } else {
      out.tangents.emplace_back(1.0f, 0.0f, 0.0f, 1.0f);
    }
    out.colors.push_back(i < mesh.Colors().size() ? mesh.Colors()[i] : Color::White());
    out.uvs.push_back(i < mesh.UVs().size() ? mesh.UVs()[i] : Vector2(0.0f, 0.0f));
  }
  for (uint32_t index : mesh.Triangles()) out.triangles.push_back(base + index);
}

std::shared_ptr<Mesh> ToMesh(const MergedArrays& a, bool anyTangents, bool anyColors, bool anyUVs) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "StaticChunk";
  mesh->SetVertices(a.vertices);
  mesh->SetNormals(a.normals);
  if (anyTangents) mesh->SetTangents(a.tangents);
  if (anyColors) mesh->SetColors(a.colors);
  if (anyUVs) mesh->SetUVs(a.uvs);
  mesh->SetTriangles(a.triangles);
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Mesh> Merge(const Chunk& chunk, const Matrix4x4& worldToRoot) {
  MergedArrays a;
  bool anyTangents = false, anyColors = false, anyUVs = false;
  for (MeshRenderer* r : chunk.sources) {
    const Mesh& mesh = *r->GetMesh();
    anyTangents |= !mesh.Tangents().empty();
    anyColors |= !mesh.Colors().empty();
    anyUVs |= !mesh.UVs().empty();
    Append(a, mesh, worldToRoot * r->transform->LocalToWorldMatrix());
  }
  return ToMesh(a, anyTangents, anyColors, anyUVs);
}

// The far stand-in: each object as the box around its mesh, turned and scaled with it.
std::shared_ptr<Mesh> MergeBoxes(const Chunk& chunk, const Matrix4x4& worldToRoot) {
  static const std::shared_ptr<Mesh> unit = MeshBuilder::Box(Vector3::One());
  MergedArrays a;
  for (MeshRenderer* r : chunk.sources) {
    const Bounds& local = r->GetMesh()->GetBounds();
    // Flat meshes get a sliver of thickness, so the box's normals stay defined.
    const Vector3 size = Vector3::Max(local.Size(), Vector3::One() * 0.01f);
    const Matrix4x4 box = Matrix4x4::TRS(local.center, Quaternion::Identity(), size);
    Append(a, *unit, worldToRoot * r->transform->LocalToWorldMatrix() * box);
  }
  return ToMesh(a, true, false, true);
}

}  // namespace

StaticBatch::Result StaticBatch::Combine(GameObject& root, float cellSize, float lodDistance) {
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren<MeshRenderer>(renderers);
  std::map<ChunkKey, Chunk> chunks;
  Result result;
  for (MeshRenderer* r : renderers) {
    if (!Mergeable(*r, root)) continue;
    const Vector3 c = r->WorldBounds().center;
    const int cx = static_cast<int>(std::floor(c.x / cellSize)),
              cz = static_cast<int>(std::floor(c.z / cellSize));
    const int layer = r->gameObject->layer;
    Chunk& chunk = chunks[{r->SharedMaterial().get(), layer, cx, cz}];
    chunk.material = r->SharedMaterial();
    chunk.layer = layer;
    chunk.sources.push_back(r);
    result.trianglesBefore += r->GetMesh()->Triangles().size() / 3;
    ++result.objectsMerged;
  }
  const Matrix4x4 worldToRoot = root.transform->WorldToLocalMatrix();
  for (const auto& [key, chunk] : chunks) {
    GameObject* o = GameObject::Create("StaticChunk", root.transform);
    o->layer = chunk.layer;
    std::shared_ptr<Mesh> mesh = Merge(chunk, worldToRoot);
    result.trianglesAfter += mesh->Triangles().size() / 3;
    o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(chunk.material);
    if (lodDistance > 0.0f) {
      auto* lod = o->AddComponent<LodMesh>();
      lod->far = MergeBoxes(chunk, worldToRoot);
      lod->distance = lodDistance;
      lod->farCastsShadows = true;
    }
    for (MeshRenderer* r : chunk.sources) r->SetEnabled(false);
    ++result.chunks;
  }
  return result;
}

}  // namespace wh

// The city's mesh gathering; every point is set on the terrain unless it is a box.
#include "content/world/city/CityMeshKit.h"

#include <algorithm>
#include <cmath>

#include "content/world/city/CityTerrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// Ribbons are sampled this often so they follow the hills as closely as the ground tiles do.
constexpr float kStep = 4.0f;

// Gathers ribbons, kerbs, patches, discs and boxes into one set of vertex and triangle lists, then
// makes a mesh, and if wanted a collider, from them. Ribbons and kerbs pass through three steps:
// Sample cuts the path into short pieces, the offset points are set on the terrain, and Bends
// drops the samples that a straight line already covers. Shapes only append, so they can be added
// in any order, but all of them end up under the one material given to Place. Place reads the
// lists as they stand, so everything must be added before it is called.
Vector3 RightOf(const Vector3& heading) {
  return {heading.z, 0.0f, -heading.x};
}

// Points along `path` no further apart than kStep, with the direction of travel at each (at
// bends, the mean of the two segments, so offset edges neither gap nor cross at mild angles).
void Sample(const std::vector<Vector3>& path, std::vector<Vector3>& points,
            std::vector<Vector3>& headings, std::vector<float>& along) {
  float s = 0.0f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vector3 d = path[i + 1] - path[i];
    // Length and heading are measured on the flat map; the callers take heights from the terrain
    // afterwards.
    d.y = 0.0f;
    const float length = d.Magnitude();
    // A repeated point has no direction, and dividing by its length would spoil the heading.
    if (length < 1e-4f) continue;
    const Vector3 h = d / length;
    // Rounded up to keep pieces within the step: 10 m gives 3 pieces of 3.33 m, and a segment
    // under 4 m stays whole.
    const int n = std::max(1, static_cast<int>(std::ceil(length / kStep)));
    // The last point so far is the bend itself, so its heading is turned halfway to the new
    // segment. The loop below then starts at 1, since that point is already in the list.
    if (!points.empty()) headings.back() = (headings.back() + h).Normalized();
    for (int k = points.empty() ? 0 : 1; k <= n; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(n);
      points.push_back(path[i] + d * t);
      headings.push_back(h);
      along.push_back(s + length * t);
    }
    s += length;
  }
}

// Which samples of a ribbon with edges `a` and `b` to keep: a sample whose edge points both lie
// on the lines from the last kept sample to the next one adds nothing but triangles, and level,
// straight streets are most of a town.
std::vector<char> Bends(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  constexpr float kTolerance = 1e-3f;  // metres off the line
  auto off = [](const Vector3& from, const Vector3& p, const Vector3& to) {
    const Vector3 line = to - from;
    const float length = line.Magnitude();
    return length < 1e-6f ? 0.0f : Vector3::Cross(p - from, line).Magnitude() / length;
  };
  // The first and last samples stay marked, as the loop skips them. AddRibbon and AddKerb need
  // this: the kept first sample sets `prev` before a triangle uses it.
  std::vector<char> keep(a.size(), 1);
  size_t last = 0;
  for (size_t i = 1; i + 1 < a.size(); ++i) {
    // Both edges must be straight, because a sample's two vertices are kept or dropped together.
    if (off(a[last], a[i], a[i + 1]) < kTolerance && off(b[last], b[i], b[i + 1]) < kTolerance)
      keep[i] = 0;
    else
      last = i;
  }
  return keep;
}

}  // namespace

// Keeps the three lists equally long. The index counts from the start of the whole kit, and
// callers rely on consecutive calls giving consecutive indices.
uint32_t CityMeshKit::Vertex(const Vector3& p, const Vector3& normal, const Vector2& uv) {
  vertices_.push_back(p);
  normals_.push_back(normal);
  uvs_.push_back(uv);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void CityMeshKit::AddRibbon(const std::vector<Vector3>& path, float left, float right, float lift,
                            float tileMetres) {
  std::vector<Vector3> points, headings;
  std::vector<float> along;
  Sample(path, points, headings, along);
  if (points.size() < 2) return;
  const float inv = 1.0f / tileMetres;
  std::vector<Vector3> as(points.size()), bs(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    Vector3 r = RightOf(headings[i]);
    as[i] = points[i] + r * left, bs[i] = points[i] + r * right;
    // Each edge takes the height under itself, so the strip tilts with a side slope instead of
    // cutting into it.
    as[i].y = terrain_.HeightAt(as[i].x, as[i].z) + lift;
    bs[i].y = terrain_.HeightAt(bs[i].x, bs[i].z) + lift;
  }
  const std::vector<char> keep = Bends(as, bs);
  uint32_t prev = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!keep[i]) continue;
    // `along` is the true distance on the path, so the texture runs on evenly where samples were
    // dropped.
    uint32_t ia = Vertex(as[i], Vector3::Up(), {left * inv, along[i] * inv});
    Vertex(bs[i], Vector3::Up(), {right * inv, along[i] * inv});
    if (i > 0) {
      // `prev` and `prev + 1` are the left and right vertices of the last kept sample, which need
      // not be sample i - 1.
      triangles_.insert(triangles_.end(), {prev, ia, prev + 1, prev + 1, ia, ia + 1});
    }
    prev = ia;
  }
}

void CityMeshKit::AddKerb(const std::vector<Vector3>& path, float offset, float low, float high,
                          bool facesLeft) {
  std::vector<Vector3> points, headings;
  std::vector<float> along;
  Sample(path, points, headings, along);
  if (points.size() < 2) return;
  std::vector<Vector3> bottom(points.size()), top(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    Vector3 p = points[i] + RightOf(headings[i]) * offset;
    // `low` and `high` count from the ground under the kerb line, not under the path's centre.
    float ground = terrain_.HeightAt(p.x, p.z);
    bottom[i] = {p.x, ground + low, p.z};
    top[i] = {p.x, ground + high, p.z};
  }
  const std::vector<char> keep = Bends(bottom, top);
  uint32_t prev = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!keep[i]) continue;
    Vector3 r = RightOf(headings[i]);
    Vector3 normal = facesLeft ? -r : r;
    // These coordinates are plain metres, with no tile size applied.
    uint32_t ib = Vertex(bottom[i], normal, {along[i], 0.0f});
    Vertex(top[i], normal, {along[i], high - low});
    if (i > 0) triangles_.insert(triangles_.end(), {prev, prev + 1, ib, ib, prev + 1, ib + 1});
    prev = ib;
  }
}

bool CityMeshKit::Level(float minX, float maxX, float minZ, float maxZ, int nx, int nz) const {
  const float first = terrain_.HeightAt(minX, minZ);
  for (int j = 0; j <= nz; ++j) {
    for (int i = 0; i <= nx; ++i) {
      float x = minX + (maxX - minX) * static_cast<float>(i) / static_cast<float>(nx);
      float z = minZ + (maxZ - minZ) * static_cast<float>(j) / static_cast<float>(nz);
      // An exact comparison: the slightest difference keeps the full grid, so a gentle slope is
      // never flattened. Both counts must be at least 1, which AddPatch sees to.
      if (terrain_.HeightAt(x, z) != first) return false;
    }
  }
  return true;
}

void CityMeshKit::AddPatch(float minX, float maxX, float minZ, float maxZ, float lift,
                           float tileMetres, float cell) {
  // Rounded up so no cell is larger than `cell`: 23 m at 5 gives 5 cells of 4.6 m. The floor of 1
  // keeps the divisions below valid.
  int nx = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell)));
  int nz = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / cell)));
  // Where every corner of the cells stands at one height the cells lie in one plane, and a
  // single quad draws the same surface: most of a town is level, and the ground under it is
  // the most triangles drawn and cast into the shadow map.
  if (Level(minX, maxX, minZ, maxZ, nx, nz)) nx = nz = 1;
  const float inv = 1.0f / tileMetres;
  const auto base = static_cast<uint32_t>(vertices_.size());
  for (int j = 0; j <= nz; ++j) {
    for (int i = 0; i <= nx; ++i) {
      float x = minX + (maxX - minX) * static_cast<float>(i) / static_cast<float>(nx);
      float z = minZ + (maxZ - minZ) * static_cast<float>(j) / static_cast<float>(nz);
      // Texture coordinates come from the map position, so neighbouring patches with the same tile
      // size meet without a seam.
      Vertex({x, terrain_.HeightAt(x, z) + lift, z}, Vector3::Up(), {x * inv, z * inv});
    }
  }
  const auto row = static_cast<uint32_t>(nx + 1);
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      // Corners are stored row by row. With nx = 3 a row holds 4, so cell i = 1, j = 2 starts at
      // base + 9.
      uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
      triangles_.insert(triangles_.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  }
}

void CityMeshKit::AddDisc(const Vector3& centre, float radius, float lift, float tileMetres) {
  constexpr int kSegments = 32;
  const float inv = 1.0f / tileMetres;
  uint32_t mid = Vertex({centre.x, terrain_.HeightAt(centre.x, centre.z) + lift, centre.z},
                        Vector3::Up(), {centre.x * inv, centre.z * inv});
  // Writes 33 rim points, the last on top of the first, so the closing triangle needs no
  // wrap-around. At k = 1 the rim vertices are mid + 1 and mid + 2.
  for (int k = 0; k <= kSegments; ++k) {
    float a = 6.2831853f * static_cast<float>(k) / kSegments;
    float x = centre.x + radius * std::cos(a), z = centre.z + radius * std::sin(a);
    Vertex({x, terrain_.HeightAt(x, z) + lift, z}, Vector3::Up(), {x * inv, z * inv});
    if (k > 0) triangles_.insert(triangles_.end(), {mid, mid + k, mid + k + 1});
  }
}

// `base` is the middle of the underside, and the box rises size.y from it; the caller supplies the
// height. The underside itself gets no face.
void CityMeshKit::AddBox(const Vector3& base, const Vector3& size, float yaw, float tileMetres,
                         bool top) {
  const Quaternion turn = Quaternion::Euler(0.0f, yaw, 0.0f);
  const Vector3 h = size * 0.5f;
  const Vector3 uv = size / tileMetres;
  auto at = [&](float x, float y, float z) { return base + turn * Vector3{x, y, z}; };
  const float y1 = size.y;
  AddQuad(at(-h.x, 0, -h.z), at(h.x, 0, -h.z), at(h.x, y1, -h.z), at(-h.x, y1, -h.z), {0, 0},
          {uv.x, uv.y});
  AddQuad(at(h.x, 0, h.z), at(-h.x, 0, h.z), at(-h.x, y1, h.z), at(h.x, y1, h.z), {0, 0},
          {uv.x, uv.y});
  AddQuad(at(h.x, 0, -h.z), at(h.x, 0, h.z), at(h.x, y1, h.z), at(h.x, y1, -h.z), {0, 0},
          {uv.z, uv.y});
  AddQuad(at(-h.x, 0, h.z), at(-h.x, 0, -h.z), at(-h.x, y1, -h.z), at(-h.x, y1, h.z), {0, 0},
          {uv.z, uv.y});
  if (top) {
    AddQuad(at(-h.x, y1, -h.z), at(h.x, y1, -h.z), at(h.x, y1, h.z), at(-h.x, y1, h.z), {0, 0},
            {uv.x, uv.z});
  }
}

void CityMeshKit::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Vector2& uvA, const Vector2& uvC) {
  Vector3 normal = Vector3::Cross(c - a, b - a).Normalized();
  // A quad without area has no direction of its own, so it takes up. A unit normal has squared
  // length 1, well clear of the 0.5.
  if (normal.SqrMagnitude() < 0.5f) normal = Vector3::Up();
  uint32_t i = Vertex(a, normal, uvA);
  Vertex(b, normal, {uvC.x, uvA.y});
  Vertex(c, normal, uvC);
  Vertex(d, normal, {uvA.x, uvC.y});
  triangles_.insert(triangles_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

std::shared_ptr<Mesh> CityMeshKit::ToMesh() const {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(vertices_);
  mesh->SetNormals(normals_);
  mesh->SetUVs(uvs_);
  mesh->SetTriangles(triangles_);
  mesh->RecalculateBounds();
  return mesh;
}

// Uses the same points and triangles as the drawn mesh, so what is hit matches what is seen.
std::shared_ptr<CollisionMesh> CityMeshKit::ToCollision() const {
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = vertices_;
  mesh->triangles.assign(triangles_.begin(), triangles_.end());
  return mesh;
}

GameObject* CityMeshKit::Place(const char* name, Transform* parent, std::shared_ptr<Material> look,
                               int layer, std::shared_ptr<PhysicMaterial> physic,
                               bool collider) const {
  GameObject* go = GameObject::Create(name, parent);
  go->SetActive(false);  // so a collider joins the world with its mesh
  go->layer = layer;
  go->AddComponent<MeshFilter>()->mesh = ToMesh();
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(look));
  // Giving a physics material is enough to get a collider, even with `collider` false.
  if (collider || physic) {
    auto* c = go->AddComponent<MeshCollider>();
    c->SetSharedMesh(ToCollision());
    if (physic) c->SetSharedMaterial(std::move(physic));
  }
  go->SetActive(true);
  return go;
}

}  // namespace wh

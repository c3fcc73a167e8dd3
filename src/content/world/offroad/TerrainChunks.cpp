/*
 * A grid of heights is cut into chunks, each an object with a full-detail mesh and, where its size
 * allows, a coarser one for the distance. Colour is worked out per vertex from slope, height and
 * seeded noise, so one material serves the whole ground. Neighbouring chunks repeat the samples on
 * their shared border, and normals and colours are computed from the whole grid, so the
 * full-detail meshes meet without a visible seam.
 */
#include "content/world/offroad/TerrainChunks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/look/SurfaceMaterials.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/physics/TerrainHeights.h"
#include "platform/render/LodMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// One material for the whole ground: the grass texture's grain, the hue in the vertex colours.
std::shared_ptr<Material> GroundMaterial() {
  static std::shared_ptr<Material> ground = [] {
    auto m = std::make_shared<Material>(Color::White(), "Terrain");
    m->mainTexture = SurfaceMaterials::Get(Surface::Grass)->mainTexture;
    return m;
  }();
  return ground;
}

// The same sample and seed give the same value from 0 to 1, both ends included. Going through
// uint32_t gives negative coordinates a defined value too.
float Hash01(int x, int z, uint64_t seed) {
  uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 73856093u) ^
               (static_cast<uint64_t>(static_cast<uint32_t>(z)) * 19349663u) ^ (seed * 83492791u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

Color Mix(const Color& a, const Color& b, float t) {
  return Color::Lerp(a, b, t);
}

class ChunkMaker {
 public:
  // The heights are kept by reference, so they must outlive the maker; the options are copied.
  ChunkMaker(const TerrainHeights& h, const Vector3& origin, const TerrainChunkOptions& o)
      : h_(h), origin_(origin), o_(o) {
    grass_ = SurfaceMaterials::Get(Surface::Grass)->color;
    dirt_ = SurfaceMaterials::Get(Surface::Dirt)->color;
    rock_ = SurfaceMaterials::Get(Surface::Rock)->color;
    tile_ = SurfaceMaterials::TileMetres(Surface::Grass);
  }

  // Samples x0..x1, z0..z1 every `step`, with a skirt `skirt` metres deep round the edge.
  std::shared_ptr<Mesh> Make(int x0, int z0, int x1, int z1, int step, float skirt) {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> triangles;
    // Counts samples, not cells: 32 cells give 33 samples at step 1 and 9 at step 4. The span must
    // be a multiple of the step, or the mesh would stop short of x1 or z1; Build checks this
    // before asking for a coarse mesh.
    const int nx = (x1 - x0) / step + 1, nz = (z1 - z0) / step + 1;
    for (int j = 0; j < nz; ++j) {
      for (int i = 0; i < nx; ++i) {
        const int sx = x0 + i * step, sz = z0 + j * step;
        AddVertex(sx, sz, 0.0f, vertices, normals, colors, uvs);
      }
    }
    auto index = [&](int i, int j) { return static_cast<uint32_t>(j * nx + i); };
    for (int j = 0; j + 1 < nz; ++j) {
      for (int i = 0; i + 1 < nx; ++i) {
        // Split as the collider splits: along (x + 1, z) to (x, z + 1).
        triangles.insert(triangles.end(), {index(i, j), index(i, j + 1), index(i + 1, j)});
        triangles.insert(triangles.end(), {index(i + 1, j), index(i, j + 1), index(i + 1, j + 1)});
      }
    }
    if (skirt > 0.0f)
      AddSkirts(x0, z0, nx, nz, step, skirt, vertices, normals, colors, uvs, triangles);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Terrain chunk";
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
  }

 private:
  // Takes the slope between the samples on either side, or one-sidedly at the edge of the grid.
  // With 2 m cells, a rise of 1 m from left to right neighbour is 1 over 4 m, or 0.25. It needs at
  // least two rows and two columns, else it divides by zero; Build's loops make no chunk for less.
  // The spacing stays one cell in coarse meshes too, so both levels are lit alike.
  Vector3 SmoothNormal(int x, int z) const {
    const int xl = std::max(0, x - 1), xr = std::min(h_.columns - 1, x + 1);
    const int zd = std::max(0, z - 1), zu = std::min(h_.rows - 1, z + 1);
    const float dx = (h_.At(xr, z) - h_.At(xl, z)) / (static_cast<float>(xr - xl) * h_.cellSize);
    const float dz = (h_.At(x, zu) - h_.At(x, zd)) / (static_cast<float>(zu - zd) * h_.cellSize);
    return Vector3(-dx, 1.0f, -dz).Normalized();
  }

  Color ColourAt(int x, int z, const Vector3& normal) const {
    const float height = h_.At(x, z);
    const float steep = 1.0f - normal.y;  // 0 flat, ~0.3 at 45 degrees
    const float grain = Hash01(x, z, o_.seed);
    // Meadow patches, some lusher, some drier, tens of metres across.
    const float patch = Patches(static_cast<float>(x) / 10.0f, static_cast<float>(z) / 10.0f);
    const Color lush = grass_ * Color(0.85f, 0.9f, 0.85f);
    const Color dry = grass_ * Color(1.25f, 1.0f, 0.7f);
    Color c = Mix(lush, dry, patch);
    // Dirt starts at a steepness of 0.06 and is full at 0.14; rock goes over it from 0.18 to 0.28.
    // A normal.y of 0.9 is a steepness of 0.1, which is half dirt and no rock.
    c = Mix(c, dirt_, Mathf::Clamp01((steep - 0.06f) / 0.08f));
    c = Mix(c, rock_, Mathf::Clamp01((steep - 0.18f) / 0.1f));
    // Comes after the slope colours so that low ground turns to dark dirt even where it is steep.
    if (height < o_.wetBelow) c = Mix(c, dirt_ * Color(0.7f, 0.7f, 0.7f), 0.8f);
    // The grain varies the brightness by 8 % either way from vertex to vertex.
    const float shade = 0.92f + 0.16f * grain;
    return Color(c.r * shade, c.g * shade, c.b * shade, 1.0f);
  }

  // The drop lowers the position only; normal, colour and texture place stay those of the sample,
  // so a skirt vertex is shaded like the rim above it. Texture places come from metres, not from
  // the chunk, so the grass runs on across borders.
  void AddVertex(int sx, int sz, float drop, std::vector<Vector3>& vertices,
                 std::vector<Vector3>& normals, std::vector<Color>& colors,
                 std::vector<Vector2>& uvs) const {
    const float x = origin_.x + static_cast<float>(sx) * h_.cellSize;
    const float z = origin_.z + static_cast<float>(sz) * h_.cellSize;
    const Vector3 n = SmoothNormal(sx, sz);
    vertices.push_back({x, origin_.y + h_.At(sx, sz) - drop, z});
    normals.push_back(n);
    colors.push_back(ColourAt(sx, sz, n));
    uvs.push_back({x / tile_, z / tile_});
  }

  void AddSkirts(int x0, int z0, int nx, int nz, int step, float skirt,
                 std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                 std::vector<Color>& colors, std::vector<Vector2>& uvs,
                 std::vector<uint32_t>& triangles) const {
    // The rim walked round the chunk, each rim vertex with a copy dropped below it.
    std::vector<std::pair<int, int>> rim;
    // The four runs leave out corners already visited, so no rim point comes twice: 9 by 9 samples
    // give 32 points. This needs at least two samples each way, which Build's chunks have.
    for (int i = 0; i < nx; ++i) rim.push_back({i, 0});
    for (int j = 1; j < nz; ++j) rim.push_back({nx - 1, j});
    for (int i = nx - 2; i >= 0; --i) rim.push_back({i, nz - 1});
    for (int j = nz - 2; j >= 1; --j) rim.push_back({0, j});
    const auto first = static_cast<uint32_t>(vertices.size());
    for (const auto& [i, j] : rim) {
      AddVertex(x0 + i * step, z0 + j * step, skirt, vertices, normals, colors, uvs);
    }
    const auto count = static_cast<uint32_t>(rim.size());
    for (uint32_t k = 0; k < count; ++k) {
      // Wraps round so that the last rim point joins the first and the ring closes.
      const uint32_t next = (k + 1) % count;
      const auto top = [&](uint32_t r) {
        // The upper edge reuses the grid's own vertices, so this must number them row by row as
        // Make does.
        return static_cast<uint32_t>(rim[r].second * nx + rim[r].first);
      };
      triangles.insert(triangles.end(), {top(k), first + k, top(next)});
      triangles.insert(triangles.end(), {top(next), first + k, first + next});
    }
  }

  // Blends the values hashed at the four corners of a noise cell. The weights are eased, 0.25
  // becoming about 0.16, so they flatten out at the corners and the patches show no creases
  // between cells. The shifted seed keeps the pattern apart from the per-vertex grain.
  float Patches(float x, float z) const {
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const float u = x - fx, v = z - fz;
    const uint64_t seed = o_.seed + 7;
    const float a = Hash01(ix, iz, seed), b = Hash01(ix + 1, iz, seed);
    const float c = Hash01(ix, iz + 1, seed), d = Hash01(ix + 1, iz + 1, seed);
    const float su = u * u * (3.0f - 2.0f * u), sv = v * v * (3.0f - 2.0f * v);
    return Mathf::Lerp(Mathf::Lerp(a, b, su), Mathf::Lerp(c, d, su), sv);
  }

  const TerrainHeights& h_;
  Vector3 origin_;
  TerrainChunkOptions o_;
  Color grass_, dirt_, rock_;
  float tile_ = 8.0f;
};

}  // namespace

// Returns the number of chunks made, or 0 for invalid heights. Chunk objects are not moved: their
// vertices already carry the origin and their place in the grid.
int TerrainChunks::Build(Transform* parent, const TerrainHeights& heights, const Vector3& origin,
                         const TerrainChunkOptions& options) {
  if (!heights.Valid()) return 0;
  ChunkMaker maker(heights, origin, options);
  // At least 1, since the loops below advance by this and would never end at 0. The coarse step is
  // held between 1 and the chunk's size.
  const int cells = std::max(1, options.cellsPerChunk);
  const int step = std::max(1, std::min(options.farStep, cells));
  int made = 0;
  for (int z0 = 0; z0 < heights.rows - 1; z0 += cells) {
    for (int x0 = 0; x0 < heights.columns - 1; x0 += cells) {
      // A chunk ends on the sample where the next begins. With 101 columns and 32 cells the chunks
      // start at 0, 32, 64 and 96, and the last is only 4 cells wide.
      const int x1 = std::min(x0 + cells, heights.columns - 1);
      const int z1 = std::min(z0 + cells, heights.rows - 1);
      GameObject* chunk =
          GameObject::Create(fmt::format("Terrain {} {}", x0 / cells, z0 / cells), parent);
      chunk->AddComponent<MeshFilter>()->mesh = maker.Make(x0, z0, x1, z1, 1, 0.0f);
      chunk->AddComponent<MeshRenderer>()->SetSharedMaterial(GroundMaterial());
      // A far chunk only where its size divides into whole coarse steps.
      if ((x1 - x0) % step == 0 && (z1 - z0) % step == 0) {
        auto* lod = chunk->AddComponent<LodMesh>();
        // The skirt is one coarse step deep: 2 m cells at step 4 give 8 m.
        lod->far = maker.Make(x0, z0, x1, z1, step, heights.cellSize * step);
        lod->distance = options.farDistance;
      }
      ++made;
    }
  }
  return made;
}

}  // namespace wh

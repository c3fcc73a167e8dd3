// Buildings walk along each side of a block: a frontage, a depth and a height drawn per
// building, a small gap, the next.
#include "content/world/city/CityBlocks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "content/look/SurfaceMaterials.h"
#include "content/world/city/CityMap.h"
#include "content/world/city/CityMeshKit.h"
#include "content/world/city/CityStreets.h"
#include "content/world/city/CityTerrain.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"

namespace wh {
namespace {

// Facade textures repeat every four window bays of 3 m, four storeys high.
constexpr float kFacadeTile = 12.0f;
// Sets more than the deepest side building: the corner room, the courtyard inset and the smallest
// block that gets buildings (2 x 26 = 52 m inside its margins) all follow from it.
constexpr float kMaxDepth = 26.0f;
// Courtyard plots, one building each.
constexpr float kPlot = 34.0f;

// Horizontal distance from `p` to the segment a–b.
float SegmentDistance(float px, float pz, const Vector3& a, const Vector3& b) {
  float dx = b.x - a.x, dz = b.z - a.z;
  float len2 = dx * dx + dz * dz;
  // Projects the point onto the line and clamps to the segment's ends; a segment of zero length
  // takes t = 0 and gives the distance to `a` instead of dividing by zero.
  float t = len2 > 0.0f ? std::clamp(((px - a.x) * dx + (pz - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (a.x + dx * t), pz - (a.z + dz * t));
}

// Distance from a segment to an axis-aligned rectangle (0 when they touch).
float SegmentRectDistance(const Vector3& a, const Vector3& b, float minX, float maxX, float minZ,
                          float maxZ) {
  auto inside = [&](const Vector3& p) {
    return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ;
  };
  if (inside(a) || inside(b)) return 0.0f;
  // Listed in order around the rectangle, so corner i and corner i + 1 bound one edge; the last
  // wraps to the first.
  const Vector3 corners[4] = {{minX, 0, minZ}, {maxX, 0, minZ}, {maxX, 0, maxZ}, {minX, 0, maxZ}};
  float best = 1e30f;
  for (int i = 0; i < 4; ++i) {
    const Vector3& c = corners[i];
    const Vector3& d = corners[(i + 1) % 4];
    best = std::min(best, SegmentDistance(c.x, c.z, a, b));
    best = std::min(best, SegmentDistance(a.x, a.z, c, d));
    best = std::min(best, SegmentDistance(b.x, b.z, c, d));
    // Crossing edges: the segment passes through the rectangle without an end inside.
    float d1 = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    float d2 = (b.x - a.x) * (d.z - a.z) - (b.z - a.z) * (d.x - a.x);
    float d3 = (d.x - c.x) * (a.z - c.z) - (d.z - c.z) * (a.x - c.x);
    float d4 = (d.x - c.x) * (b.z - c.z) - (d.z - c.z) * (b.x - c.x);
    // Both products are negative when the two segments straddle each other. Mere touching gives a
    // zero product, but one of the point distances above is then already 0.
    if (d1 * d2 < 0.0f && d3 * d4 < 0.0f) return 0.0f;
  }
  return best;
}

}  // namespace

// Counts junctions by coordinate rounded to the metre: 99.7 and 100.2 both count for 100, while
// 99.4 and 99.6 fall on different lines. The map keeps its keys sorted, so the lines come out
// ascending, and Plan relies on that to take neighbours as a block's sides.
std::vector<float> CityBlocks::GridLines(bool x) const {
  std::map<int, int> counts;
  for (const RoadJunction& j : map_.roads->Junctions()) {
    ++counts[static_cast<int>(std::lround(x ? j.position.x : j.position.z))];
  }
  std::vector<float> lines;
  for (const auto& [at, n] : counts) {
    if (n >= 2) lines.push_back(static_cast<float>(at));
  }
  return lines;
}

bool CityBlocks::ClearOfStreets(float minX, float maxX, float minZ, float maxZ,
                                float margin) const {
  for (const CityRoadShape& s : map_.shapes) {
    // The distance is measured to the centre line, so the road's half width and its pavement are
    // added to the margin.
    const float reach = s.HalfWidth() + CityStreets::kPavementWidth + margin;
    for (size_t i = 0; i + 1 < s.centre.size(); ++i) {
      if (SegmentRectDistance(s.centre[i], s.centre[i + 1], minX, maxX, minZ, maxZ) < reach) {
        return false;
      }
    }
  }
  for (const RoadJunction& j : map_.roads->Junctions()) {
    // The junction is tested as a square around its radius, which is stricter than a circle at the
    // corners.
    const float h = j.radius + 0.5f + margin;
    if (minX < j.position.x + h && maxX > j.position.x - h && minZ < j.position.z + h &&
        maxZ > j.position.z - h) {
      return false;
    }
  }
  return true;
}

// Neighbouring grid lines bound a block; four rows of buildings line its sides, then its courtyard
// is filled. The outcome hangs on the order of the random draws, so an added or moved draw changes
// the buildings after it.
std::vector<CityBuilding> CityBlocks::Plan(uint64_t seed) const {
  Rng rng;
  rng.Seed(seed, 0x6c6f6373u);
  std::vector<CityBuilding> out;
  const std::vector<float> xs = GridLines(true), zs = GridLines(false);
  float widest = 0.0f;
  for (const CityRoadShape& s : map_.shapes) widest = std::max(widest, s.HalfWidth());
  // A grid line does not tell which road runs along it, so every block is inset for the widest
  // road on the map.
  const float margin = widest + CityStreets::kPavementWidth + kSetback + 0.5f;
  const float centreX = 0.5f * (map_.minX + map_.maxX), centreZ = 0.5f * (map_.minZ + map_.maxZ);
  const float reach = 0.5f * std::max(map_.maxX - map_.minX, map_.maxZ - map_.minZ);

  auto place = [&](float x0, float x1, float z0, float z1) {
    float minX = std::min(x0, x1), maxX = std::max(x0, x1);
    float minZ = std::min(z0, z1), maxZ = std::max(z0, z1);
    CityBuilding b{minX, maxX, minZ, maxZ};
    float cx = 0.5f * (minX + maxX), cz = 0.5f * (minZ + maxZ);
    float nearCentre =
        std::clamp(1.0f - std::hypot(cx - centreX, cz - centreZ) / reach, 0.1f, 1.0f);
    // The upper bound falls with the square of the distance from the centre: 4 + 14 = 18 in the
    // middle, 4 + 3 = 7 halfway out, 4 at the edge. Storeys and style are drawn before the checks
    // below, so a rejected building uses up the same draws as a kept one and those after it stay
    // put.
    int storeys = rng.Range(2, 4 + static_cast<int>(14.0f * nearCentre * nearCentre));
    b.height = 3.0f * static_cast<float>(storeys) + 1.0f;
    b.style = rng.Range(0, 4);
    // The block's inset covers its grid streets; this also catches roads that cut through a block
    // and wide junctions.
    if (!ClearOfStreets(minX, maxX, minZ, maxZ, kSetback)) return;
    for (const CityLot& l : map_.lots) {
      if (minX < l.maxX + 2.0f && maxX > l.minX - 2.0f && minZ < l.maxZ + 2.0f &&
          maxZ > l.minZ - 2.0f) {
        return;
      }
    }
    // Takes the lowest of the four corners, so that on a slope the walls reach the ground at the
    // downhill side.
    float low = 1e9f;
    for (float x : {minX, maxX}) {
      for (float z : {minZ, maxZ}) low = std::min(low, terrain_.HeightAt(x, z));
    }
    // Build adds this 0.3 m back to the wall height, which puts the wall top at `height` above the
    // lowest corner.
    b.base = low - 0.3f;
    out.push_back(b);
  };

  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    for (size_t k = 0; k + 1 < zs.size(); ++k) {
      const float x0 = xs[i] + margin, x1 = xs[i + 1] - margin;
      const float z0 = zs[k] + margin, z1 = zs[k + 1] - margin;
      if (x1 - x0 < 2.0f * kMaxDepth || z1 - z0 < 2.0f * kMaxDepth) continue;
      // South and north rows run the block's full width; east and west rows fit between them.
      for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        // East and west rows start 27 m in, past the deepest possible south building and a 1 m
        // gap, so rows cannot overlap at the corners.
        float s = alongX ? x0 : z0 + kMaxDepth + 1.0f;
        const float end = alongX ? x1 : z1 - kMaxDepth - 1.0f;
        // A remainder of 8 m or less stays empty; a longer one cuts the last frontage to fit, so
        // with 20 m left a drawn 27 m becomes 20 m.
        while (s < end - 8.0f) {
          float front = std::min(rng.Range(12.0f, 30.0f), end - s);
          float depth = rng.Range(12.0f, kMaxDepth);
          float e = s + front;
          if (side == 0) place(s, e, z0, z0 + depth);
          if (side == 1) place(s, e, z1 - depth, z1);
          if (side == 2) place(x0, x0 + depth, s, e);
          if (side == 3) place(x1 - depth, x1, s, e);
          s = e + rng.Range(0.0f, 5.0f);
        }
      }
      // The courtyard behind the rows: lower buildings on a loose grid, some plots left open.
      const float ix0 = x0 + kMaxDepth + 8.0f, ix1 = x1 - kMaxDepth - 8.0f;
      // The inset takes 34 m from both sides and a plot needs 20 m, so a block under 88 m across
      // gets no courtyard buildings.
      const float iz0 = z0 + kMaxDepth + 8.0f, iz1 = z1 - kMaxDepth - 8.0f;
      for (float x = ix0; x + 20.0f <= ix1; x += kPlot) {
        for (float z = iz0; z + 20.0f <= iz1; z += kPlot) {
          if (rng.Value() < 0.25f) continue;
          // At most 28 m of a 34 m plot is used, which leaves 6 m or more between neighbours.
          float w = rng.Range(16.0f, kPlot - 6.0f), d = rng.Range(16.0f, kPlot - 6.0f);
          place(x, std::min(ix1, x + w), z, std::min(iz1, z + d));
        }
      }
    }
  }
  return out;
}

void CityBlocks::Build(const std::vector<CityBuilding>& buildings, Transform* parent,
                       bool night) const {
  const int layer = Engine::Current().GetLayers().NameToLayer("Building");
  GameObject* group = GameObject::Create("Buildings", parent);
  for (size_t i = 0; i < buildings.size(); ++i) {
    const CityBuilding& b = buildings[i];
    const Vector3 size{b.maxX - b.minX, b.height + 0.3f, b.maxZ - b.minZ};
    const Vector3 centre{0.5f * (b.minX + b.maxX), b.base, 0.5f * (b.minZ + b.maxZ)};
    CityMeshKit walls(terrain_), roof(terrain_);
    walls.AddBox(Vector3::Zero(), size, 0.0f, kFacadeTile, false);
    roof.AddBox({0.0f, size.y, 0.0f}, {size.x + 0.4f, 0.5f, size.z + 0.4f}, 0.0f,
                SurfaceMaterials::TileMetres(Surface::Roof));
    if (b.height > 20.0f) {
      // A plant room on the roof of tall blocks breaks their flat tops.
      roof.AddBox({size.x * 0.15f, size.y + 0.5f, -size.z * 0.1f},
                  {size.x * 0.35f, 3.0f, size.z * 0.4f}, 0.0f,
                  SurfaceMaterials::TileMetres(Surface::Roof));
    }
    GameObject* go = walls.Place(fmt::format("Building {}", i).c_str(), group->transform,
                                 SurfaceMaterials::Facade(b.style, night), layer);
    go->transform->SetPosition(centre);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    // The wall mesh stands on y = 0 while a box collider is placed by its middle, hence half the
    // height.
    box->SetCenter({0.0f, 0.5f * size.y, 0.0f});
    roof.Place("Roof", go->transform, SurfaceMaterials::Get(Surface::Roof), layer);
  }
}

}  // namespace wh

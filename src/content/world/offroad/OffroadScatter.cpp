/*
 * Places forests, then loose trees and bushes, then rocks, by drawing random spots and dropping
 * those that fail a shared clearance test. All placement draws come from one generator seeded by
 * the map, so a map gives the same layout each time, but changing the order of the passes or
 * adding a draw shifts everything after it. Attempts are capped at four per wanted item, so a
 * crowded map ends with fewer items instead of looping forever. The returned counts are what was
 * really placed.
 */
#include "content/world/offroad/OffroadScatter.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "content/look/SurfaceMaterials.h"
#include "content/look/Vegetation.h"
#include "content/world/offroad/OffroadGround.h"
#include "content/world/offroad/OffroadMap.h"
#include "content/world/offroad/OffroadTracks.h"
#include "content/world/offroad/OffroadVillages.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

constexpr int kRockShapes = 4;

// A boulder: a low sphere pushed in and out, flattened a little, with faceted normals left to
// the smooth recalculation (weathered stone).
std::shared_ptr<Mesh> RockShape(int shape) {
  static std::array<std::shared_ptr<Mesh>, kRockShapes> made;
  // Each shape is built on first use and then shared by every rock that picks it. `shape` must lie
  // in 0 to kRockShapes - 1, as it indexes the array directly.
  auto& mesh = made[static_cast<size_t>(shape)];
  if (mesh) return mesh;
  mesh = MeshBuilder::Sphere(1.0f, 9, 6);
  // The seed depends on the shape number alone, so the boulders look the same on every map.
  Rng rng(700u + static_cast<uint64_t>(shape));
  std::vector<Vector3> v = mesh->Vertices();
  const Vector3 stretch(rng.Range(0.9f, 1.4f), rng.Range(0.55f, 0.8f), rng.Range(0.8f, 1.2f));
  for (Vector3& p : v) {
    // Equal positions get equal pushes, so the sphere's seam stays closed.
    const auto q = [](float f) { return static_cast<uint32_t>(std::lround(f * 1000.0f)); };
    // Coordinates are rounded to thousandths before hashing, so tiny float differences at the seam
    // do not give different pushes. Mixing in the shape number gives each shape its own dents.
    uint32_t h = q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u ^
                 static_cast<uint32_t>(shape) * 977u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const float k = 0.8f + 0.35f * Rng::ToUnit(h);
    p = Vector3(p.x * stretch.x, p.y * stretch.y, p.z * stretch.z) * k;
  }
  mesh->SetVertices(v);
  // Normals and bounds still describe the plain sphere until they are recomputed from the moved
  // vertices.
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  mesh->name = fmt::format("Rock {}", shape + 1);
  return mesh;
}

class Scatterer {
 public:
  Scatterer(Transform* parent, const OffroadMap& map, const OffroadGround& ground,
            const std::vector<BuildingFootprint>& buildings, float minX, float maxX, float minZ,
            float maxZ)
      : map_(map),
        ground_(ground),
        buildings_(buildings),
        minX_(minX),
        maxX_(maxX),
        minZ_(minZ),
        maxZ_(maxZ),
        rng_(map.seed * 7919u + 3u) {
    root_ = GameObject::Create("Nature", parent)->transform;
  }

  void Forests() {
    for (const OffroadForest& f : map_.forests) {
      Transform* forest = GameObject::Create(f.name, root_)->transform;
      // Only a successful planting raises i, while every attempt raises tries: 100 wanted trees
      // allow at most 400 attempts.
      for (int i = 0, tries = 0; i < f.trees && tries < f.trees * 4; ++tries) {
        const Vector2 d = rng_.InsideUnitCircle() * f.radius;
        const Vector3 p = f.centre + Vector3(d.x, 0.0f, d.y);
        // Only a mixed forest draws a random number here, with even odds between the two kinds.
        TreeKind kind = f.kind == ForestKind::Conifer     ? TreeKind::Conifer
                        : f.kind == ForestKind::Broadleaf ? TreeKind::Broadleaf
                        : rng_.Value() < 0.5f             ? TreeKind::Conifer
                                                          : TreeKind::Broadleaf;
        // The forest thins out towards its edge into bushes.
        if (Vector2::Distance(d, Vector2::Zero()) > f.radius * 0.85f && rng_.Value() < 0.4f) {
          kind = TreeKind::Bush;
        }
        // An edge bush fills one of the forest's tree places, though Plant tallies it under
        // bushes. The trees count can therefore be lower than the forests ask for.
        if (Plant(forest, p, kind)) ++i;
      }
    }
  }

  void Scattered() {
    Transform* trees = GameObject::Create("Trees", root_)->transform;
    for (int i = 0, tries = 0; i < map_.scatteredTrees && tries < map_.scatteredTrees * 4;
         ++tries) {
      const TreeKind kind = rng_.Value() < 0.6f ? TreeKind::Broadleaf : TreeKind::Conifer;
      if (Plant(trees, RandomPoint(), kind)) ++i;
    }
    Transform* bushes = GameObject::Create("Bushes", root_)->transform;
    for (int i = 0, tries = 0; i < map_.scatteredBushes && tries < map_.scatteredBushes * 4;
         ++tries) {
      if (Plant(bushes, RandomPoint(), TreeKind::Bush)) ++i;
    }
  }

  void Rocks() {
    Transform* rocks = GameObject::Create("Rocks", root_)->transform;
    const auto& look = SurfaceMaterials::Get(Surface::Rock);
    for (int i = 0, tries = 0; i < map_.scatteredRocks && tries < map_.scatteredRocks * 4;
         ++tries) {
      const Vector3 p = RandomPoint();
      const float size = rng_.Range(0.6f, 2.4f);
      // Clearance grows with the rock: a size of 2.4 must stay 4.4 m from tracks and houses.
      if (!Free(p, size + 2.0f, false)) continue;
      GameObject* rock = GameObject::Create(fmt::format("Rock {}", ++count_.rocks), rocks);
      // Sunk by a fifth of its size, so that the rock sits in the ground rather than resting on a
      // point.
      rock->transform->SetLocalPosition({p.x, ground_.HeightAt(p.x, p.z) - size * 0.2f, p.z});
      rock->transform->SetLocalRotation(
          Quaternion::AngleAxis(rng_.Range(0.0f, 360.0f), Vector3::Up()));
      // Size is applied through the scale because the mesh is shared among rocks.
      rock->transform->SetLocalScale(Vector3::One() * size);
      rock->AddComponent<MeshFilter>()->mesh = RockShape(rng_.Range(0, kRockShapes));
      rock->AddComponent<MeshRenderer>()->SetSharedMaterial(look);
      auto* collider = rock->AddComponent<SphereCollider>();
      collider->SetRadius(0.8f);
      collider->SetSharedMaterial(OffroadGroundKinds::Get().rock);
      ++i;
    }
  }

  ScatterCount Count() const { return count_; }

 private:
  Vector3 RandomPoint() { return {rng_.Range(minX_, maxX_), 0.0f, rng_.Range(minZ_, maxZ_)}; }

  // The clearance applies to tracks and buildings, while the river has its own fixed margin. An 18
  // m river keeps things 15 m from its line, 2 m beyond the rails that OffroadRiver sets at 13 m.
  bool Free(const Vector3& p, float clearance, bool steepOk) const {
    if (p.x < minX_ || p.x > maxX_ || p.z < minZ_ || p.z > maxZ_) return false;
    if (ground_.TrackDistanceAt(p.x, p.z) < clearance) return false;
    if (map_.hasRiver && ground_.RiverDistanceAt(p.x, p.z) < map_.river.width * 0.5f + 6.0f) {
      return false;
    }
    // The upward part of a unit normal is the cosine of the slope, so 0.82 rejects ground steeper
    // than about 35 degrees.
    if (!steepOk && ground_.NormalAt(p.x, p.z).y < 0.82f) return false;
    for (const BuildingFootprint& b : buildings_) {
      if (b.Contains(p, clearance)) return false;
    }
    return true;
  }

  bool Plant(Transform* parent, const Vector3& p, TreeKind kind) {
    const bool bush = kind == TreeKind::Bush;
    // Trees need more room than bushes. A rejected spot returns before the plant's seed is drawn.
    if (!Free(p, bush ? 1.5f : 3.5f, false)) return false;
    // Set 0.1 m into the ground, which helps hide a gap at the base on a slope.
    const Vector3 at(p.x, ground_.HeightAt(p.x, p.z) - 0.1f, p.z);
    Vegetation::PlantTree(parent, at,
                          rng_.NextUInt() | (static_cast<uint64_t>(rng_.NextUInt()) << 32), kind);
    (bush ? count_.bushes : count_.trees)++;
    return true;
  }

  // These refer to the caller's objects, which must outlive the scatterer. It lives only within
  // OffroadScatter::Build, so they do.
  const OffroadMap& map_;
  const OffroadGround& ground_;
  const std::vector<BuildingFootprint>& buildings_;
  float minX_, maxX_, minZ_, maxZ_;
  Rng rng_;
  Transform* root_ = nullptr;
  ScatterCount count_;
};

}  // namespace

ScatterCount OffroadScatter::Build(Transform* parent, const OffroadMap& map,
                                   const OffroadGround& ground,
                                   const std::vector<BuildingFootprint>& buildings, float minX,
                                   float maxX, float minZ, float maxZ) {
  Scatterer s(parent, map, ground, buildings, minX, maxX, minZ, maxZ);
  s.Forests();
  s.Scattered();
  s.Rocks();
  return s.Count();
}

}  // namespace wh

// Road surfaces follow each road's centre line from junction centre to junction centre; the
// plates cover the junctions, and pavements, crossings and markings keep to the stretch between
// the plates.
#include "content/world/city/CityStreets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/look/SurfaceMaterials.h"
#include "content/world/city/CityGroundGrip.h"
#include "content/world/city/CityMap.h"
#include "content/world/city/CityMeshKit.h"
#include "content/world/city/CityTerrain.h"
#include "platform/core/Engine.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

constexpr float kPlateLift = 0.06f;
constexpr float kMarkingLift = 0.075f;
constexpr float kCrossingDepth = 3.0f;
constexpr float kDash = 3.0f, kDashGap = 6.0f;

int GroundLayer() {
  return Engine::Current().GetLayers().NameToLayer("Ground");
}

// The same asphalt triangles as one object in the dry set and one in the wet set; they share
// the mesh and the collision mesh and differ in look and grip.
void Twin(const CityMeshKit& kit, const std::string& name, Transform* dry, Transform* wet) {
  if (kit.Empty()) return;
  auto mesh = kit.ToMesh();
  std::shared_ptr<const CollisionMesh> collision = kit.ToCollision();
  for (bool wetSet : {false, true}) {
    GameObject* go = GameObject::Create(name, wetSet ? wet : dry);
    go->SetActive(false);  // so the collider joins the world with its mesh
    go->layer = GroundLayer();
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(
        SurfaceMaterials::Get(wetSet ? Surface::WetAsphalt : Surface::Asphalt));
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetSharedMesh(collision);
    collider->SetSharedMaterial(CityGroundGrip::Asphalt(wetSet));
    go->SetActive(true);
  }
}

// Dashes between `u0` and `u1` across the road along the whole of `path`.
void AddDashes(CityMeshKit& kit, const std::vector<Vector3>& path, float u0, float u1) {
  const float length = CityStreets::Length(path);
  for (float s = 0.0f; s + kDash <= length; s += kDash + kDashGap) {
    kit.AddRibbon(CityStreets::Slice(path, s, s + kDash), u0, u1, kMarkingLift, 2.0f);
  }
}

void AddCrossing(CityMeshKit& kit, const std::vector<Vector3>& centre, float s0, float halfWidth) {
  std::vector<Vector3> across = CityStreets::Slice(centre, s0, s0 + kCrossingDepth);
  for (float u = -halfWidth + 0.4f; u + 0.5f <= halfWidth - 0.2f; u += 1.0f) {
    kit.AddRibbon(across, u, u + 0.5f, kMarkingLift, 2.0f);
  }
}

// Unit direction in which a road leaves `junction` along its first stretch.
Vector3 LeavingDirection(const CityRoadShape& shape, int junction) {
  const auto& c = shape.centre;
  Vector3 d = shape.from == junction ? c[1] - c[0] : c[c.size() - 2] - c.back();
  d.y = 0.0f;
  return d.Normalized();
}

}  // namespace

float CityStreets::Length(const std::vector<Vector3>& path) {
  float length = 0.0f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vector3 d = path[i + 1] - path[i];
    length += std::hypot(d.x, d.z);
  }
  return length;
}

std::vector<Vector3> CityStreets::Slice(const std::vector<Vector3>& path, float s0, float s1) {
  std::vector<Vector3> out;
  float s = 0.0f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vector3 d = path[i + 1] - path[i];
    float length = std::hypot(d.x, d.z);
    if (length < 1e-5f) continue;
    float a = std::clamp((s0 - s) / length, 0.0f, 1.0f);
    float b = std::clamp((s1 - s) / length, 0.0f, 1.0f);
    if (b > a) {
      Vector3 p = path[i] + d * a, q = path[i] + d * b;
      if (out.empty() || Vector3::Distance(out.back(), p) > 1e-4f) out.push_back(p);
      out.push_back(q);
    }
    s += length;
  }
  return out;
}

std::vector<Vector3> CityStreets::Between(const CityRoadShape& shape, float startCut,
                                          float endCut) {
  return Slice(shape.centre, startCut, Length(shape.centre) - endCut);
}

float CityStreets::PlateHalf(int junction) const {
  return map_.roads->Junctions()[static_cast<size_t>(junction)].radius + 0.5f;
}

int CityStreets::RoadsAt(int junction) const {
  int n = 0;
  for (const CityRoadShape& s : map_.shapes) n += (s.from == junction) + (s.to == junction);
  return n;
}

void CityStreets::Build(Transform* common, Transform* dry, Transform* wet,
                        std::vector<std::vector<Vector3>>& walkways,
                        std::vector<WorldCrossing>& crossings) const {
  for (const CityRoadShape& shape : map_.shapes)
    BuildRoad(shape, common, dry, wet, walkways, crossings);
  BuildJunctions(common, dry, wet);
  BuildIslands(common);
}

Vector3 CityStreets::PavementPoint(const std::vector<Vector3>& path, float s, float offset) const {
  std::vector<Vector3> piece = Slice(path, s, s + 0.5f);
  if (piece.size() < 2) piece = Slice(path, s - 0.5f, s);
  if (piece.size() < 2) return path.empty() ? Vector3::Zero() : path.front();
  Vector3 h = piece.back() - piece.front();
  h.y = 0.0f;
  h = h.Normalized();
  Vector3 q = piece.front() + Vector3{h.z, 0.0f, -h.x} * offset;
  q.y = terrain_.HeightAt(q.x, q.z) + kKerbHeight;
  return q;
}

void CityStreets::BuildRoad(const CityRoadShape& shape, Transform* common, Transform* dry,
                            Transform* wet, std::vector<std::vector<Vector3>>& walkways,
                            std::vector<WorldCrossing>& crossings) const {
  const float hw = shape.HalfWidth();
  const float cutFrom = PlateHalf(shape.from), cutTo = PlateHalf(shape.to);
  const float length = Length(shape.centre);
  if (length - cutFrom - cutTo < 1.0f) return;

  CityMeshKit asphalt(terrain_);
  asphalt.AddRibbon(shape.centre, -hw, hw, kRoadLift,
                    SurfaceMaterials::TileMetres(Surface::Asphalt));
  Twin(asphalt, "Road " + shape.name, dry, wet);

  // Markings keep clear of the crossings at both ends.
  CityMeshKit marks(terrain_);
  const bool crossFrom = RoadsAt(shape.from) >= 3 && !shape.oneway;
  const bool crossTo = RoadsAt(shape.to) >= 3 && !shape.oneway;
  if (crossFrom) AddCrossing(marks, shape.centre, cutFrom + 0.5f, hw);
  if (crossTo) AddCrossing(marks, shape.centre, length - cutTo - 0.5f - kCrossingDepth, hw);
  const std::vector<Vector3> lined = Between(shape, cutFrom + 5.0f, cutTo + 5.0f);
  if (lined.size() >= 2) {
    if (shape.oneway) {
      for (int k = 1; k < shape.lanes; ++k) {
        float u = -hw + shape.laneWidth * static_cast<float>(k);
        AddDashes(marks, lined, u - 0.06f, u + 0.06f);
      }
    } else if (shape.lanes == 1) {
      AddDashes(marks, lined, -0.07f, 0.07f);
    } else {
      marks.AddRibbon(lined, -0.3f, -0.15f, kMarkingLift, 2.0f);
      marks.AddRibbon(lined, 0.15f, 0.3f, kMarkingLift, 2.0f);
      for (int k = 1; k < shape.lanes; ++k) {
        float u = shape.laneWidth * static_cast<float>(k);
        AddDashes(marks, lined, u - 0.06f, u + 0.06f);
        AddDashes(marks, lined, -u - 0.06f, -u + 0.06f);
      }
    }
  }
  if (!marks.Empty()) {
    marks.Place(("Markings " + shape.name).c_str(), common,
                SurfaceMaterials::Get(Surface::LaneMarking), GroundLayer());
  }

  // Pavements on both sides (a one-way ring only on its outer, right-hand side).
  const std::vector<Vector3> mid = Between(shape, cutFrom, cutTo);
  CityMeshKit pavement(terrain_), kerbs(terrain_);
  const float p = kPavementWidth;
  for (int side : {1, -1}) {
    if (shape.oneway && side < 0) continue;
    float inner = side * hw, outer = side * (hw + p);
    pavement.AddRibbon(mid, std::min(inner, outer), std::max(inner, outer), kKerbHeight,
                       SurfaceMaterials::TileMetres(Surface::Pavement));
    kerbs.AddKerb(mid, inner, kRoadLift - 0.03f, kKerbHeight, side > 0);
    kerbs.AddKerb(mid, outer, -0.05f, kKerbHeight, side < 0);
    std::vector<Vector3> walk;
    const float walkOffset = side * (hw + 0.5f * p);
    const float midLength = Length(mid);
    // Every 10 m and at the far end, so that the walk reaches the crossings at both ends.
    for (float s = 0.0f;; s = std::min(midLength, s + 10.0f)) {
      walk.push_back(PavementPoint(mid, s, walkOffset));
      if (s >= midLength - 0.5f) break;
    }
    if (walk.size() >= 2) walkways.push_back(std::move(walk));
  }
  // Walkers cross on the middle of each zebra, from one pavement's walking line to the other's.
  const float walkOffset = hw + 0.5f * p;
  const float midLength = Length(mid);
  const float zebraMiddle = 0.5f + 0.5f * kCrossingDepth;
  const auto cross = [&](float s) {
    crossings.push_back({PavementPoint(mid, s, walkOffset), PavementPoint(mid, s, -walkOffset)});
  };
  if (crossFrom) cross(zebraMiddle);
  if (crossTo) cross(midLength - zebraMiddle);
  pavement.Place(("Pavement " + shape.name).c_str(), common,
                 SurfaceMaterials::Get(Surface::Pavement), GroundLayer(),
                 CityGroundGrip::Pavement());
  kerbs.Place(("Kerbs " + shape.name).c_str(), common, SurfaceMaterials::Get(Surface::Kerb),
              GroundLayer());
}

void CityStreets::BuildJunctions(Transform* common, Transform* dry, Transform* wet) const {
  const auto& junctions = map_.roads->Junctions();
  for (size_t j = 0; j < junctions.size(); ++j) {
    const int id = static_cast<int>(j);
    if (RoadsAt(id) == 0) continue;
    const Vector3 c = junctions[j].position;
    const float h = PlateHalf(id);
    // Half widths of the roads leaving along the grid (+x, -x, +z, -z; -1 for none).
    float hwAlong[4] = {-1, -1, -1, -1};
    bool onGrid = true;
    for (const CityRoadShape& s : map_.shapes) {
      if (s.from != id && s.to != id) continue;
      if (s.oneway) onGrid = false;
      Vector3 d = LeavingDirection(s, id);
      int slot = std::abs(d.x) > 0.99f   ? (d.x > 0 ? 0 : 1)
                 : std::abs(d.z) > 0.99f ? (d.z > 0 ? 2 : 3)
                                         : -1;
      if (slot < 0) {
        onGrid = false;
      } else {
        hwAlong[slot] = std::max(hwAlong[slot], s.HalfWidth());
      }
    }
    // The roads' own asphalt runs to the junction's centre; the plate fills the turning square
    // between them (all of it where roads meet at other angles).
    const float turn = onGrid ? std::max({hwAlong[0], hwAlong[1], hwAlong[2], hwAlong[3]}) : h;
    CityMeshKit plate(terrain_);
    plate.AddPatch(c.x - turn, c.x + turn, c.z - turn, c.z + turn, kPlateLift,
                   SurfaceMaterials::TileMetres(Surface::Asphalt), 4.0f);
    Twin(plate, "Junction " + junctions[j].name, dry, wet);
    if (onGrid) BuildCorners(junctions[j].name, c, h, turn, hwAlong, common);
  }
}

void CityStreets::BuildCorners(const std::string& name, const Vector3& c, float h, float turn,
                               const float hwAlong[4], Transform* common) const {
  // Per quadrant, in distances from the centre (u across x, v across z): the pavement of the
  // road along z (beside its kerb at u = a) and of the road along x (v = b) meet in an L; a
  // quadrant with no road on either side wraps its pavement round the turning square.
  const float p = kPavementWidth;
  CityMeshKit corners(terrain_), kerbs(terrain_);
  auto pad = [&](int sx, int sz, float u0, float u1, float v0, float v1) {
    float x0 = c.x + sx * u0, x1 = c.x + sx * u1, z0 = c.z + sz * v0, z1 = c.z + sz * v1;
    if (std::abs(x1 - x0) < 0.01f || std::abs(z1 - z0) < 0.01f) return;
    corners.AddPatch(std::min(x0, x1), std::max(x0, x1), std::min(z0, z1), std::max(z0, z1),
                     kKerbHeight, SurfaceMaterials::TileMetres(Surface::Pavement), 4.0f);
    const Vector3 k[4] = {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
    for (int e = 0; e < 4; ++e) {
      kerbs.AddKerb({k[e], k[(e + 1) % 4]}, 0.0f, -0.05f, kKerbHeight, false);
    }
  };
  for (int sx : {1, -1}) {
    for (int sz : {1, -1}) {
      const float a = hwAlong[sz > 0 ? 2 : 3];  // the road leaving along z on this side
      const float b = hwAlong[sx > 0 ? 0 : 1];  // the road leaving along x on this side
      if (a >= 0.0f && b >= 0.0f) {
        pad(sx, sz, a, a + p, b, h);
        pad(sx, sz, a + p, h, b, b + p);
      } else if (a >= 0.0f) {
        pad(sx, sz, a, a + p, 0.0f, h);
      } else if (b >= 0.0f) {
        pad(sx, sz, 0.0f, h, b, b + p);
      } else {
        pad(sx, sz, turn, turn + p, 0.0f, turn + p);
        pad(sx, sz, 0.0f, turn, turn, turn + p);
      }
    }
  }
  corners.Place(("Corners " + name).c_str(), common, SurfaceMaterials::Get(Surface::Pavement),
                GroundLayer(), CityGroundGrip::Pavement());
  kerbs.Place(("Corner Kerbs " + name).c_str(), common, SurfaceMaterials::Get(Surface::Kerb),
              GroundLayer());
}

void CityStreets::BuildIslands(Transform* common) const {
  // A roundabout is the loop of one-way roads; its island fills the ring inside their asphalt.
  std::vector<const CityRoadShape*> ring;
  for (const CityRoadShape& s : map_.shapes) {
    if (s.oneway) ring.push_back(&s);
  }
  if (ring.size() < 3) return;
  Vector3 centre = Vector3::Zero();
  for (const CityRoadShape* s : ring) centre += s->centre.front();
  centre = centre / static_cast<float>(ring.size());
  float radius = 0.0f, hw = 0.0f;
  for (const CityRoadShape* s : ring) {
    radius += std::hypot(s->centre.front().x - centre.x, s->centre.front().z - centre.z);
    hw = std::max(hw, s->HalfWidth());
  }
  radius = radius / static_cast<float>(ring.size()) - hw + 0.05f;
  CityMeshKit island(terrain_), kerb(terrain_);
  island.AddDisc(centre, radius, kKerbHeight + 0.02f, SurfaceMaterials::TileMetres(Surface::Grass));
  std::vector<Vector3> rim;
  for (int k = 0; k <= 48; ++k) {
    float a = 6.2831853f * static_cast<float>(k) / 48.0f;
    rim.push_back({centre.x + radius * std::cos(a), 0.0f, centre.z + radius * std::sin(a)});
  }
  kerb.AddKerb(rim, 0.0f, 0.0f, kKerbHeight + 0.02f, true);
  island.Place("Roundabout Island", common, SurfaceMaterials::Get(Surface::Grass), GroundLayer(),
               CityGroundGrip::Grass());
  kerb.Place("Roundabout Kerb", common, SurfaceMaterials::Get(Surface::Kerb), GroundLayer());
}

}  // namespace wh

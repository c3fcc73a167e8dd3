/*
 * Villages are built one after another: the buildings the map lists are taken as they are, then
 * random houses are tried round the centre until enough fit. Only when a village's list is
 * complete are its objects made and its footprints recorded, so later villages keep clear of
 * earlier ones. Lamps come last, on a fixed pattern that draws no random numbers. The random draws
 * come from the map's seed and the village's index, which makes the result repeatable.
 */
#include "content/world/offroad/OffroadVillages.h"

#include <fmt/format.h>

#include <cmath>

#include "content/look/SurfaceMaterials.h"
#include "content/world/offroad/OffroadGround.h"
#include "content/world/offroad/OffroadMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// The facade texture holds four 3 m bays each way.
constexpr float kFacadeMetres = 12.0f;
constexpr float kStorey = 3.0f;
// Houses sink this far into the ground so a slope shows no gap under them.
constexpr float kFooting = 1.5f;

// Appends four vertices of its own for each face, so neighbouring faces share no normals and edges
// stay sharp. The normal comes from the first three corners, so the order of the corners decides
// which way the face looks.
void Quad(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv,
          std::vector<uint32_t>& t, const Vector3 (&p)[4], const Vector2 (&q)[4]) {
  const Vector3 normal = Vector3::Cross(p[1] - p[0], p[2] - p[0]).Normalized();
  const auto base = static_cast<uint32_t>(v.size());
  for (int i = 0; i < 4; ++i) {
    v.push_back(p[i]);
    n.push_back(normal);
    uv.push_back(q[i]);
  }
  t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Finish(const char* name, std::vector<Vector3>& v, std::vector<Vector3>& n,
                             std::vector<Vector2>& uv, std::vector<uint32_t>& t) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  mesh->SetVertices(v);
  mesh->SetNormals(n);
  mesh->SetUVs(uv);
  mesh->SetTriangles(t);
  mesh->RecalculateBounds();
  return mesh;
}

// Four walls from y = -footing to `height`, their texture in metres so every house's windows
// are the same size and start at the ground.
std::shared_ptr<Mesh> Walls(float w, float d, float height, float footing) {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  const float x = w * 0.5f, z = d * 0.5f;
  const Vector3 corners[4] = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}};
  for (int i = 0; i < 4; ++i) {
    const Vector3 a = corners[i], b = corners[(i + 1) % 4];
    const float len = Vector3::Distance(a, b) / kFacadeMetres;
    // Texture heights count from the ground line: a 1.5 m footing starts at -0.125 and a 6 m wall
    // ends at 0.5, so a deeper footing does not shift the windows.
    const float lo = -footing / kFacadeMetres, hi = height / kFacadeMetres;
    const Vector3 down(0, -footing, 0), up(0, height, 0);
    // Wound so the normal faces out.
    Quad(v, n, uv, t, {b + down, a + down, a + up, b + up},
         {{len, lo}, {0, lo}, {0, hi}, {len, hi}});
  }
  return Finish("House walls", v, n, uv, t);
}

// A gabled roof over w × d, its ridge along the depth, overhanging a little.
std::shared_ptr<Mesh> Roof(float w, float d, float rise) {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;
  const float x = w * 0.5f + 0.4f, z = d * 0.5f + 0.4f;
  const float tile = SurfaceMaterials::TileMetres(Surface::Roof);
  // The texture runs up the slope by its true length from eave to ridge, not by its height, so
  // tiles are not stretched on a steep roof.
  const float slope = std::sqrt(x * x + rise * rise) / tile, length = 2.0f * z / tile;
  for (float s : {-1.0f, 1.0f}) {
    const Vector3 eaveA{s * x, 0, -z}, eaveB{s * x, 0, z}, ridgeB{0, rise, z}, ridgeA{0, rise, -z};
    // The two slopes take their corners in opposite orders, which makes both normals point up and
    // outward.
    if (s > 0) {
      Quad(v, n, uv, t, {eaveA, ridgeA, ridgeB, eaveB},
           {{0, 0}, {0, slope}, {length, slope}, {length, 0}});
    } else {
      Quad(v, n, uv, t, {eaveB, ridgeB, ridgeA, eaveA},
           {{0, 0}, {0, slope}, {length, slope}, {length, 0}});
    }
  }
  // The gable ends, closed with wall-coloured triangles would need a second material; the roof
  // colour reads well enough from the road.
  for (float s : {-1.0f, 1.0f}) {
    // Taking the 0.4 m overhang off again puts the gables in the plane of the end walls, and the
    // tip 0.3 m below the ridge keeps them under the roof slopes.
    const auto base = static_cast<uint32_t>(v.size());
    const Vector3 normal(0, 0, s);
    for (const Vector3& p :
         {Vector3{-x + 0.4f, 0, s * (z - 0.4f)}, Vector3{x - 0.4f, 0, s * (z - 0.4f)},
          Vector3{0, rise - 0.3f, s * (z - 0.4f)}}) {
      v.push_back(p);
      n.push_back(normal);
      uv.push_back({p.x / tile, p.y / tile});
    }
    t.insert(t.end(), {base, base + 1, base + 2});
  }
  return Finish("House roof", v, n, uv, t);
}

// The house stands at the ground height of its centre, while its walls reach down by the lowest
// ground under its four corners. With the centre at 12.0 and the lowest corner at 11.2 the footing
// is 2.3 m, so the walls end at 9.7, which is 1.5 m below that corner.
void BuildHouse(Transform* parent, const std::string& name, const OffroadBuilding& b, int style,
                bool night, const OffroadGround& ground) {
  float low = 1e9f;
  const float c = std::cos(b.yaw * Mathf::kDeg2Rad), s = std::sin(b.yaw * Mathf::kDeg2Rad);
  for (float dx : {-0.5f, 0.5f}) {
    for (float dz : {-0.5f, 0.5f}) {
      const float lx = dx * b.width, lz = dz * b.depth;
      // The corner is turned by the yaw about +y, the same sense as the rotation given to the
      // house below; at 90 degrees the building's own +z points along the world's +x.
      // BuildingFootprint::Contains uses the inverse, so the two must change together.
      low = std::min(low,
                     ground.HeightAt(b.centre.x + lx * c + lz * s, b.centre.z - lx * s + lz * c));
    }
  }
  const float high = ground.HeightAt(b.centre.x, b.centre.z);
  const float footing = kFooting + (high - low);
  GameObject* house = GameObject::Create(name, parent);
  house->transform->SetLocalPosition({b.centre.x, high, b.centre.z});
  house->transform->SetLocalRotation(Quaternion::AngleAxis(b.yaw, Vector3::Up()));
  house->AddComponent<MeshFilter>()->mesh = Walls(b.width, b.depth, b.height, footing);
  house->AddComponent<MeshRenderer>()->SetSharedMaterial(SurfaceMaterials::Facade(style, night));
  auto* box = house->AddComponent<BoxCollider>();
  box->SetSize({b.width, b.height + footing, b.depth});
  // The box spans the walls from -footing to the height, so its middle is off the origin: 6 m of
  // wall on a 1.5 m footing gives a 7.5 m box centred at 2.25. The roof gets no collider.
  box->SetCenter({0.0f, (b.height - footing) * 0.5f, 0.0f});
  GameObject* roof = GameObject::Create("Roof", house->transform);
  roof->transform->SetLocalPosition({0.0f, b.height, 0.0f});
  roof->AddComponent<MeshFilter>()->mesh = Roof(b.width, b.depth, b.width * 0.35f);
  roof->AddComponent<MeshRenderer>()->SetSharedMaterial(SurfaceMaterials::Get(Surface::Roof));
}

// Both materials are made once and shared by the lamps, so changing one at run time would change
// each lamp that uses it.
std::shared_ptr<Material> LampHead(bool night) {
  static auto day = std::make_shared<Material>(Color(0.85f, 0.85f, 0.8f), "Lamp");
  static auto lit = [] {
    auto m = std::make_shared<Material>(Color(1.0f, 0.9f, 0.7f), "Lamp lit");
    m->emissionColor = Color(1.0f, 0.85f, 0.55f);
    return m;
  }();
  return night ? lit : day;
}

void BuildLamp(Transform* parent, const Vector3& at, bool night, int number) {
  static auto pole = MeshBuilder::Cylinder(0.08f, 5.0f, 8);
  static auto head = MeshBuilder::Box({0.5f, 0.25f, 0.5f});
  static auto grey = std::make_shared<Material>(Color(0.3f, 0.3f, 0.32f), "Lamp post");
  GameObject* lamp = GameObject::Create(fmt::format("Lamp {}", number), parent);
  lamp->transform->SetLocalPosition(at);
  GameObject* p = GameObject::Create("Post", lamp->transform);
  // Raised by half its 5 m length so that the foot of the post is at the lamp's own position.
  p->transform->SetLocalPosition({0.0f, 2.5f, 0.0f});
  p->AddComponent<MeshFilter>()->mesh = pole;
  p->AddComponent<MeshRenderer>()->SetSharedMaterial(grey);
  GameObject* h = GameObject::Create("Head", lamp->transform);
  h->transform->SetLocalPosition({0.0f, 5.1f, 0.0f});
  h->AddComponent<MeshFilter>()->mesh = head;
  h->AddComponent<MeshRenderer>()->SetSharedMaterial(LampHead(night));
  // By day no light component is added at all, so the choice is fixed when the lamp is built.
  if (night) {
    auto* light = h->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = Color(1.0f, 0.85f, 0.6f);
    light->intensity = 1.4f;
    light->range = 20.0f;
  }
}

// Treats the new house as a circle of the given radius and adds a gap to each obstacle: 3 m to
// tracks and to other buildings, 8 m to the river's bank. A house of radius 5 thus needs 8 m to
// the nearest track. The slope limit of 0.93 is about 21 degrees, tested at the centre only.
bool Clear(const OffroadGround& ground, const OffroadMap& map, const Vector3& p, float radius,
           const std::vector<BuildingFootprint>& taken) {
  if (ground.TrackDistanceAt(p.x, p.z) < radius + 3.0f) return false;
  if (map.hasRiver && ground.RiverDistanceAt(p.x, p.z) < map.river.width * 0.5f + radius + 8.0f) {
    return false;
  }
  for (const BuildingFootprint& f : taken) {
    if (Vector3::Distance(f.centre, p) < radius + std::max(f.halfWidth, f.halfDepth) + 3.0f)
      return false;
  }
  return ground.NormalAt(p.x, p.z).y > 0.93f;
}

}  // namespace

// Works in plan, so the height of the point plays no part, and a point exactly on the edge counts
// as inside. The margin widens the rectangle on all four sides.
bool BuildingFootprint::Contains(const Vector3& p, float margin) const {
  const float c = std::cos(yaw * Mathf::kDeg2Rad), s = std::sin(yaw * Mathf::kDeg2Rad);
  const float dx = p.x - centre.x, dz = p.z - centre.z;
  // Into the building's own frame (the inverse of its turn about +y).
  const float lx = dx * c - dz * s, lz = dx * s + dz * c;
  return std::fabs(lx) <= halfWidth + margin && std::fabs(lz) <= halfDepth + margin;
}

std::vector<BuildingFootprint> OffroadVillages::Build(Transform* parent, const OffroadMap& map,
                                                      const OffroadGround& ground, bool night) {
  std::vector<BuildingFootprint> footprints;
  for (size_t v = 0; v < map.villages.size(); ++v) {
    const OffroadVillage& village = map.villages[v];
    GameObject* root = GameObject::Create(village.name, parent);
    // A generator for each village, so the number of tries one village uses does not shift the
    // draws of the next.
    Rng rng(map.seed * 131u + v);
    std::vector<OffroadBuilding> buildings = village.buildings;
    auto footprintOf = [](const std::string& name, const OffroadBuilding& b) {
      return BuildingFootprint{name, b.centre, b.width * 0.5f, b.depth * 0.5f, b.yaw};
    };
    // Holds what new houses must avoid: the buildings of the villages already built and this
    // village's listed ones. The names stay empty because only positions and sizes are compared.
    std::vector<BuildingFootprint> taken = footprints;
    for (const OffroadBuilding& b : buildings) taken.push_back(footprintOf("", b));
    // The cap on tries ends the loop where the ground is too crowded or steep; the village then
    // simply has fewer houses than asked for.
    for (int h = 0, tries = 0; h < village.houses && tries < 200; ++tries) {
      OffroadBuilding b;
      // The five draws are made before the place is tested, so a rejected try uses up as many as
      // an accepted one. Changing their order or number moves the houses of existing maps.
      b.width = rng.Range(7.0f, 10.0f);
      b.depth = rng.Range(6.0f, 8.0f);
      b.height = kStorey * static_cast<float>(rng.Range(1, 3));
      const float angle = rng.Range(0.0f, Mathf::kPi * 2.0f);
      const float r = rng.Range(16.0f, 55.0f);
      // A house due west of the middle gets a yaw of 90 degrees, and its own +z then points east,
      // towards the middle.
      b.centre = village.centre + Vector3(std::cos(angle), 0.0f, std::sin(angle)) * r;
      // Fronts turned to the village's middle.
      b.yaw = std::atan2(village.centre.x - b.centre.x, village.centre.z - b.centre.z) *
              Mathf::kRad2Deg;
      // Half the diagonal, so the circle covers the corners whatever the yaw: an 8 by 6 m house
      // gives 5 m.
      const float radius = 0.5f * std::sqrt(b.width * b.width + b.depth * b.depth);
      if (!Clear(ground, map, b.centre, radius, taken)) continue;
      buildings.push_back(b);
      taken.push_back(footprintOf("", b));
      ++h;
    }
    for (size_t k = 0; k < buildings.size(); ++k) {
      const std::string name = fmt::format("{} house {}", village.name, k + 1);
      // Facades follow each other in turn: style 2 gives 2, 3, 0, 1 and then 2 again. Listed
      // buildings come first in the numbering.
      BuildHouse(root->transform, name, buildings[k], (village.style + static_cast<int>(k)) % 4,
                 night, ground);
      footprints.push_back(footprintOf(name, buildings[k]));
    }
    // Lamps beside the tracks near the middle.
    int lamps = 0;
    std::vector<Vector3> placed;
    // Candidates turn by 2.4 radians each time while their distance cycles through 10, 17 and so
    // on to 45 m, which scatters them round the middle. Those on a track or too far from one are
    // passed over, as are those too near a placed lamp, so a village may end with fewer than four.
    for (int i = 0; i < 48 && lamps < 4; ++i) {
      const float angle = static_cast<float>(i) * 2.4f;
      const float r = 10.0f + static_cast<float>(i % 6) * 7.0f;
      Vector3 p = village.centre + Vector3(std::cos(angle), 0.0f, std::sin(angle)) * r;
      const float d = ground.TrackDistanceAt(p.x, p.z);
      if (d < 1.2f || d > 3.0f) continue;
      bool near = false;
      for (const Vector3& q : placed) near = near || Vector3::Distance(p, q) < 18.0f;
      if (near) continue;
      p.y = ground.HeightAt(p.x, p.z);
      placed.push_back(p);
      BuildLamp(root->transform, p, night, ++lamps);
    }
  }
  return footprints;
}

}  // namespace wh

/*
 * Turns the map's river line into a flat water strip, rails along both banks and a bridge at each
 * spot where a track's centre pair of lanes meets it. The river line is resampled for the water
 * and the rails, while crossings are tested against the original points. Ground heights come from
 * OffroadGround, so that must be complete before Build runs. Rails are left out by distance to a
 * track and bridges are placed by line intersection, two separate tests that have to agree for a
 * track to pass freely.
 */
#include "content/world/offroad/OffroadRiver.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "content/look/SurfaceMaterials.h"
#include "content/world/offroad/OffroadGround.h"
#include "content/world/offroad/OffroadMap.h"
#include "content/world/offroad/OffroadTracks.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

constexpr float kRailHeight = 1.1f;
constexpr float kRailPiece = 8.0f;
// Rails stand this far outside the water's edge, on the floodplain.
constexpr float kRailOffset = 4.0f;

std::shared_ptr<Material> Timber() {
  static auto timber = [] {
    auto m = std::make_shared<Material>(Color(0.45f, 0.33f, 0.22f), "Timber");
    // Borrows the dirt texture and tints it brown through the material's colour, so no timber
    // texture is needed.
    m->mainTexture = SurfaceMaterials::Get(Surface::Dirt)->mainTexture;
    return m;
  }();
  return timber;
}

std::shared_ptr<Material> Stone() {
  return SurfaceMaterials::Get(Surface::Rock);
}

GameObject* Block(Transform* parent, const std::string& name, const Vector3& size,
                  const Vector3& at, float yaw, const std::shared_ptr<Material>& look, bool solid) {
  // Meshes are cached by size for the life of the program, so blocks of equal size share one. The
  // search is linear, which matters for the rails, as each distinct rail length adds an entry.
  static std::vector<std::pair<Vector3, std::shared_ptr<Mesh>>> boxes;
  std::shared_ptr<Mesh> mesh;
  for (const auto& [s, m] : boxes) {
    if (s == size) mesh = m;
  }
  if (!mesh) {
    mesh = MeshBuilder::Box(size);
    boxes.emplace_back(size, mesh);
  }
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(at);
  o->transform->SetLocalRotation(Quaternion::AngleAxis(yaw, Vector3::Up()));
  o->AddComponent<MeshFilter>()->mesh = mesh;
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(look);
  if (solid) {
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    // Solid blocks all get the planks kind, which ties them to the planks row of the tyre table in
    // OffroadTracks.
    box->SetSharedMaterial(OffroadGroundKinds::Get().planks);
  }
  return o;
}

// Degrees from +Z towards +X: (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The height part of the
// direction is ignored.
float YawOf(const Vector3& d) {
  return std::atan2(d.x, d.z) * Mathf::kRad2Deg;
}

// Points every `step` metres along a polyline.
std::vector<Vector3> Resample(const std::vector<Vector3>& line, float step) {
  std::vector<Vector3> out;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const float length = Vector3::Distance(line[i], line[i + 1]);
    // The count is rounded down, so pieces are stretched rather than shortened: 25 m at a step of
    // 10 gives two pieces of 12.5 m. A segment shorter than the step stays one piece, and the
    // line's own corners are always kept.
    const int n = std::max(1, static_cast<int>(length / step));
    for (int k = 0; k < n; ++k) {
      out.push_back(
          Vector3::Lerp(line[i], line[i + 1], static_cast<float>(k) / static_cast<float>(n)));
    }
  }
  // The loop emits only the start of each piece, so the end point is added here. The line must
  // hold at least one point.
  out.push_back(line.back());
  return out;
}

// Intersects segments a-b and c-d on the ground plane, with t and u the fractions along each. For
// a (0, 0), b (10, 0), c (4, -5), d (4, 5) in x and z, denom is 100, t is 0.4 and u is 0.5, so
// they meet at (4, 0). End points count as hits, and near-parallel segments count as a miss. `at`
// is written only on a hit, with its height taken from a-b.
bool Crossing(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Vector3& at) {
  const float r_x = b.x - a.x, r_z = b.z - a.z, s_x = d.x - c.x, s_z = d.z - c.z;
  const float denom = r_x * s_z - r_z * s_x;
  if (std::fabs(denom) < 1e-6f) return false;
  const float t = ((c.x - a.x) * s_z - (c.z - a.z) * s_x) / denom;
  const float u = ((c.x - a.x) * r_z - (c.z - a.z) * r_x) / denom;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  at = Vector3::Lerp(a, b, t);
  return true;
}

void BuildWater(Transform* parent, const OffroadMap& map) {
  std::vector<Vector3> line = Resample(map.river.points, 10.0f);
  for (Vector3& p : line) p.y = map.river.level;
  GameObject* water = GameObject::Create("Water", parent);
  // The strip reaches 3 m past the river's width on each side, so an 18 m river gets 24 m of
  // water.
  water->AddComponent<MeshFilter>()->mesh =
      MeshBuilder::RoadStrip(line, map.river.width + 6.0f, 1.0f / 10.0f, 0.0f);
  water->AddComponent<MeshRenderer>()->SetSharedMaterial(SurfaceMaterials::Get(Surface::Water));
}

void BuildRails(Transform* parent, const OffroadMap& map, const OffroadGround& ground) {
  GameObject* rails = GameObject::Create("River rails", parent);
  const std::vector<Vector3> line = Resample(map.river.points, kRailPiece);
  // For an 18 m river this puts each rail 9 + 4 = 13 m from the centre line.
  const float offset = map.river.width * 0.5f + kRailOffset;
  int n = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector3 d = (line[i + 1] - line[i]).Normalized();
    // The direction turned a quarter on the ground plane: heading +Z gives +X. The sign s then
    // picks the bank.
    const Vector3 side(d.z, 0.0f, -d.x);
    for (float s : {-1.0f, 1.0f}) {
      const Vector3 a = line[i] + side * (offset * s), b = line[i + 1] + side * (offset * s);
      const Vector3 mid = (a + b) * 0.5f;
      if (ground.TrackDistanceAt(mid.x, mid.z) < 1.5f) continue;  // the track's way over
      const float y = ground.HeightAt(mid.x, mid.z);
      // The extra 0.3 m makes neighbouring pieces overlap on straight stretches instead of just
      // touching.
      const float length = Vector3::Distance(a, b) + 0.3f;
      // The box is placed by its centre, so the rail runs from 0.1 m below the ground at its
      // middle to 1 m above it.
      Block(rails->transform, fmt::format("Rail {}", ++n), {0.25f, kRailHeight, length},
            {mid.x, y + kRailHeight * 0.5f - 0.1f, mid.z}, YawOf(d), Timber(), true);
    }
  }
}

void BuildBridge(Transform* parent, int number, const Vector3& at, const Vector3& along,
                 float laneWidth, const OffroadMap& map, const OffroadGround& ground) {
  // The deck reaches past both rails with 3 m to spare at each end: 18 + 8 + 6 = 32 m for an 18 m
  // river.
  const float length = map.river.width + 2.0f * kRailOffset + 6.0f;
  const float width = 2.0f * laneWidth + 1.2f;
  const float top = ground.SurfaceAt(at.x, at.z);
  const float yaw = YawOf(along);
  GameObject* bridge = GameObject::Create(fmt::format("Bridge {}", number), parent);
  bridge->transform->SetLocalPosition({at.x, top, at.z});
  // The parent carries the yaw, so the parts below are laid out with z along the track and x
  // across it, with no rotation of their own.
  bridge->transform->SetLocalRotation(Quaternion::AngleAxis(yaw, Vector3::Up()));
  Transform* b = bridge->transform;
  // Centred at half its thickness below the origin, which leaves the deck's top exactly at the
  // surface height taken above.
  Block(b, "Deck", {width, 0.6f, length}, {0.0f, -0.3f, 0.0f}, 0.0f, Timber(), true);
  for (float s : {-1.0f, 1.0f}) {
    Block(b, "Railing", {0.3f, 1.0f, length}, {s * (width * 0.5f - 0.15f), 0.5f, 0.0f}, 0.0f,
          Timber(), true);
  }
  // With level 2, depth 2.5 and a deck top at 4, the bed is at -0.5 and the pier is 4.5 m tall.
  // Shifted down by 0.3 m, it starts inside the deck and ends 0.3 m under the bed.
  const float bed = map.river.level - map.river.depth;
  const float pier = top - bed;
  for (float s : {-0.3f, 0.3f}) {
    Block(b, "Pier", {width - 0.6f, pier, 1.2f}, {0.0f, -pier * 0.5f - 0.3f, s * length}, 0.0f,
          Stone(), false);
  }
}

}  // namespace

int OffroadRiver::Build(Transform* parent, const OffroadMap& map, const RoadNetwork& network,
                        const OffroadGround& ground) {
  if (!map.hasRiver) return 0;
  GameObject* river = GameObject::Create(map.river.name.empty() ? "River" : map.river.name, parent);
  BuildWater(river->transform, map);
  BuildRails(river->transform, map, ground);
  int bridges = 0;
  const auto& rp = map.river.points;
  // Lanes come in pairs for the two directions, so taking every second one avoids building two
  // bridges at one crossing.
  for (int id = 0; id < network.RoadLaneCount(); id += 2) {
    const RoadLane& lane = network.Lane(id);
    for (size_t i = 0; i + 1 < lane.points.size(); ++i) {
      for (size_t k = 0; k + 1 < rp.size(); ++k) {
        Vector3 at;
        if (!Crossing(lane.points[i], lane.points[i + 1], rp[k], rp[k + 1], at)) continue;
        Vector3 d = lane.points[i + 1] - lane.points[i];
        d.y = 0.0f;
        // Heading +Z makes the sideways vector below (1, 0, 0), so a 3.5 m lane puts the centre
        // 1.75 m towards -X. The height was zeroed first so that a slope does not shorten this
        // offset.
        const Vector3 h = d.Normalized();
        // The bridge spans the track's centre, half a lane left of this lane.
        const Vector3 centre = at - Vector3{h.z, 0.0f, -h.x} * (0.5f * lane.width);
        BuildBridge(river->transform, ++bridges, centre, h, lane.width, map, ground);
      }
    }
  }
  return bridges;
}

}  // namespace wh

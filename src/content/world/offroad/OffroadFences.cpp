/*
 * Builds wooden fences from short panels that follow the ground, and four box walls that close off
 * the world's border. Build splits each fence line into panels of about 3 m, drops those too near
 * a track, sets the rest on the ground's height and returns how many it asked for. The panels
 * share their meshes and one material, and each is stretched to fit its gap. Map coordinates are
 * used directly as local positions, so the parent has to share the map's frame.
 */
#include "content/world/offroad/OffroadFences.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/world/offroad/OffroadGround.h"
#include "content/world/offroad/OffroadMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

constexpr float kPanel = 3.0f;  // metres between posts
constexpr float kFenceHeight = 1.2f;
// Metres kept open between a fence and a track's edge.
constexpr float kGate = 2.5f;

// Made on the first call and shared by every post and rail, so a change to it shows on all fences.
std::shared_ptr<Material> Weathered() {
  static auto wood = std::make_shared<Material>(Color(0.5f, 0.42f, 0.32f), "Fence wood");
  return wood;
}

void Part(Transform* parent, const char* name, const std::shared_ptr<Mesh>& mesh,
          const Vector3& at) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(at);
  o->AddComponent<MeshFilter>()->mesh = mesh;
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(Weathered());
}

// One panel: a post at its start and two rails to the next post, one collider for the panel.
void Panel(Transform* parent, const Vector3& a, const Vector3& b, int number) {
  // Both meshes are made once at the nominal size; the panel's own scale fits them to the real
  // gap.
  static auto post = MeshBuilder::Box({0.15f, kFenceHeight + 0.2f, 0.15f});
  static auto rail = MeshBuilder::Box({0.06f, 0.12f, kPanel});
  const Vector3 d = b - a;
  const float length = std::sqrt(d.x * d.x + d.z * d.z);
  // A gap this short has no dependable direction and would squash the panel to almost nothing.
  if (length < 0.1f) return;
  GameObject* panel = GameObject::Create(fmt::format("Panel {}", number), parent);
  panel->transform->SetLocalPosition((a + b) * 0.5f);
  // The panel's length lies along local Z, so yaw is measured from +Z: a gap running along +X
  // gives 90 degrees. Pitch is negated because a positive turn about X tips +Z downwards.
  const float yaw = std::atan2(d.x, d.z) * Mathf::kRad2Deg;
  const float pitch = -std::atan2(d.y, length) * Mathf::kRad2Deg;
  panel->transform->SetLocalRotation(Quaternion::Euler(pitch, yaw, 0.0f));
  // Stretches rails and collider along with the gap: a 10 m line makes 3 panels of 3.33 m, each
  // scaled by 1.11.
  panel->transform->SetLocalScale({1.0f, 1.0f, length / kPanel});
  // The 1.4 m post is centred 0.5 m up, so it reaches from 0.2 m below the ground line to 1.2 m
  // above and shows no gap on uneven ground.
  Part(panel->transform, "Post", post, {0.0f, kFenceHeight * 0.5f - 0.1f, -kPanel * 0.5f});
  Part(panel->transform, "Rail", rail, {0.0f, kFenceHeight * 0.45f, 0.0f});
  Part(panel->transform, "Rail", rail, {0.0f, kFenceHeight * 0.9f, 0.0f});
  auto* box = panel->AddComponent<BoxCollider>();
  box->SetSize({0.2f, kFenceHeight, kPanel});
  box->SetCenter({0.0f, kFenceHeight * 0.5f, 0.0f});
}

}  // namespace

int OffroadFences::Build(Transform* parent, const OffroadMap& map, const OffroadGround& ground) {
  GameObject* fences = GameObject::Create("Fences", parent);
  int panels = 0;
  for (const OffroadFence& f : map.fences) {
    Transform* fence = GameObject::Create(f.name, fences->transform)->transform;
    for (size_t i = 0; i + 1 < f.points.size(); ++i) {
      const Vector3 a = f.points[i], b = f.points[i + 1];
      const int n = std::max(1, static_cast<int>(std::round(Vector3::Distance(a, b) / kPanel)));
      for (int k = 0; k < n; ++k) {
        Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(n));
        Vector3 q = Vector3::Lerp(a, b, static_cast<float>(k + 1) / static_cast<float>(n));
        // Fence lines stop short of the tracks, leaving a gate's width open.
        const Vector3 mid = (p + q) * 0.5f;
        // Distances are from the track's edge. The middle is tested as well as both ends, so that
        // a narrow track passing between two posts still opens the fence.
        if (std::min({ground.TrackDistanceAt(p.x, p.z), ground.TrackDistanceAt(mid.x, mid.z),
                      ground.TrackDistanceAt(q.x, q.z)}) < kGate) {
          continue;
        }
        p.y = ground.HeightAt(p.x, p.z);
        q.y = ground.HeightAt(q.x, q.z);
        Panel(fence, p, q, ++panels);
      }
    }
  }
  return panels;
}

void OffroadFences::BuildEdge(Transform* parent, const OffroadGround& ground, float minX,
                              float maxX, float minZ, float maxZ) {
  GameObject* edge = GameObject::Create("GroundEdge", parent);
  // The margins below and above the terrain's extremes leave no gap under a wall where the ground
  // dips.
  const float low = ground.Heights()->MinHeight() - 20.0f;
  const float high = ground.Heights()->MaxHeight() + 30.0f;
  const float thick = 4.0f;
  const float cx = (minX + maxX) * 0.5f, cz = (minZ + maxZ) * 0.5f;
  // Each wall is longer than the area by a wall's thickness at both ends, so the corners overlap
  // and stay closed: a 1000 m side gets 1008 m.
  const float w = maxX - minX + 2.0f * thick, d = maxZ - minZ + 2.0f * thick;
  struct Wall {
    const char* name;
    Vector3 centre, size;
  };
  const float y = (low + high) * 0.5f, h = high - low;
  // Moving each centre out by half the thickness puts the inner face exactly on the limit.
  for (const Wall& wall : {Wall{"North", {cx, y, maxZ + thick * 0.5f}, {w, h, thick}},
                           Wall{"South", {cx, y, minZ - thick * 0.5f}, {w, h, thick}},
                           Wall{"East", {maxX + thick * 0.5f, y, cz}, {thick, h, d}},
                           Wall{"West", {minX - thick * 0.5f, y, cz}, {thick, h, d}}}) {
    GameObject* o = GameObject::Create(fmt::format("Edge {}", wall.name), edge->transform);
    o->transform->SetLocalPosition(wall.centre);
    o->AddComponent<BoxCollider>()->SetSize(wall.size);
  }
}

}  // namespace wh

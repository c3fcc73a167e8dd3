/*
 * Turns walkway polylines into linked waypoint objects. The order of the steps matters: crossing
 * ends are first inserted into copies of the walkways, then a node is made for each point, each
 * walkway's nodes are chained, and last the two ends of each crossing are linked. Crossings are
 * carried from the first step to the last by position alone, so points must reach their nodes
 * unchanged.
 */
#include "content/world/PedestrianNetwork.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "ambient/WendNodeIdentity.h"
#include "ambient/WendSpawnActivator.h"
#include "content/world/WalkNodeMarker.h"
#include "platform/core/Engine.h"
#include "platform/core/Geometry.h"
#include "platform/packages/pedestrians/PedestrianPlace.h"
#include "platform/physics/SphereCollider.h"

namespace wh {
namespace {

// A crossing's end farther than this from every walkway is left out.
constexpr float kCrossingReach = 3.0f;
constexpr float kTriggerRadius = 0.5f;

// Height is left out, so a crossing end a little above or below its walkway still matches.
float FlatDistance(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Where on segment a-b (0..1) lies nearest to p, on the ground plane.
float Along(const Vector3& a, const Vector3& b, const Vector3& p) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float length2 = dx * dx + dz * dz;
  // Two points in the same place have no direction; returning 0 picks `a` and avoids dividing by
  // zero.
  if (length2 < 1e-8f) return 0.0f;
  return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f);
}

// The node is a child at its place's position, and only the child is put on `layer`. NodeAt later
// relies on the node's world position being exactly `at`.
WendNodeIdentity* MakeNode(Transform* parent, const std::string& name, const Vector3& at,
                           int layer) {
  GameObject* place = GameObject::Create(name, parent);
  place->transform->SetPosition(at);
  place->AddComponent<PedestrianPlace>();
  GameObject* o = GameObject::Create("Node", place->transform);
  o->layer = layer;
  auto* trigger = o->AddComponent<SphereCollider>();
  trigger->SetRadius(kTriggerRadius);
  trigger->SetIsTrigger(true);
  auto* node = o->AddComponent<WendNodeIdentity>();
  node->mesh = o->AddComponent<WalkNodeMarker>();
  return node;
}

// `way` stays null when nothing is in reach. `after` is the index of the segment's first point, so
// a slot is good only until its walkway is next changed.
struct Slot {
  std::vector<Vector3>* way = nullptr;
  size_t after = 0;
};

// The walkway segment nearest to `p`, if one passes within reach.
Slot NearestSlot(std::vector<std::vector<Vector3>>& ways, const Vector3& p) {
  // Starting at the limit makes one test do both jobs: a segment has to be closer than 3 m and
  // closer than the best so far. On a tie the earlier segment wins.
  float best = kCrossingReach;
  Slot slot;
  for (std::vector<Vector3>& w : ways) {
    for (size_t i = 0; i + 1 < w.size(); ++i) {
      const float d = FlatDistance(Vector3::Lerp(w[i], w[i + 1], Along(w[i], w[i + 1], p)), p);
      if (d < best) {
        best = d;
        slot = {&w, i};
      }
    }
  }
  return slot;
}

// Puts `p` into the walkway nearest to it, between the two points it lies between.
void Insert(std::vector<std::vector<Vector3>>& ways, const Vector3& p) {
  const Slot slot = NearestSlot(ways, p);
  // With `after` = 2 the point goes in at index 3, between old points 2 and 3. It never becomes
  // the first or last point, so a ring's matching ends stay in place. A walkway must be within
  // reach of `p`.
  slot.way->insert(slot.way->begin() + static_cast<std::ptrdiff_t>(slot.after) + 1, p);
}

// Links everything from `first` to the end of the list, so it has to run right after one walkway's
// nodes are added and before the next walkway's. An open chain leaves its outer links unset, and a
// ring needs at least three nodes to be closed.
void Chain(std::vector<WendNodeIdentity*>& nodes, size_t first, bool ring) {
  for (size_t i = first; i + 1 < nodes.size(); ++i) {
    nodes[i]->NextNode = nodes[i + 1];
    nodes[i + 1]->PreNode = nodes[i];
  }
  if (ring && nodes.size() - first > 2) {
    nodes.back()->NextNode = nodes[first];
    nodes[first]->PreNode = nodes.back();
  }
}

// Matches within 1 mm, height included, and returns the first hit or null.
WendNodeIdentity* NodeAt(const std::vector<WendNodeIdentity*>& nodes, const Vector3& p) {
  for (WendNodeIdentity* n : nodes) {
    if (Vector3::Distance(n->transform->Position(), p) < 1e-3f) return n;
  }
  return nullptr;
}

}  // namespace

std::vector<WendNodeIdentity*> BuildPedestrianNetwork(
    Transform* parent, const std::vector<std::vector<Vector3>>& walkways,
    const std::vector<WorldCrossing>& crossings) {
  Layers& layers = Engine::Current().GetLayers();
  const int layer = layers.NameToLayer(WendSpawnActivator::kNodeLayer);
  // Nodes are found by the spawner's query only; nothing collides with them.
  if (layer >= 0) {
    // The setting goes into the engine's shared layer table, and nothing here restores it.
    for (int other = 0; other < Layers::kCount; ++other) layers.IgnoreLayerCollision(layer, other);
  }
  std::vector<std::vector<Vector3>> ways;
  for (const std::vector<Vector3>& w : walkways) {
    // A single point has no segment to walk along or to insert into. The copies can take extra
    // points while the caller's lists stay as they were.
    if (w.size() >= 2) ways.push_back(w);
  }
  std::vector<WorldCrossing> linked;
  for (const WorldCrossing& c : crossings) {
    // Both ends are tested before either is inserted, so a crossing with one end out of reach adds
    // no stray node.
    if (!NearestSlot(ways, c.a).way || !NearestSlot(ways, c.b).way) continue;
    Insert(ways, c.a);
    Insert(ways, c.b);
    linked.push_back(c);
  }
  std::vector<WendNodeIdentity*> nodes;
  for (size_t w = 0; w < ways.size(); ++w) {
    std::vector<Vector3>& points = ways[w];
    // Four points is the least for a ring, a triangle plus its repeated start. The repeat is
    // dropped to avoid two nodes in one spot: a closed rectangle of five points becomes four
    // nodes.
    const bool ring = points.size() > 3 && FlatDistance(points.front(), points.back()) < 0.5f;
    if (ring) points.pop_back();
    const size_t first = nodes.size();
    for (size_t i = 0; i < points.size(); ++i) {
      nodes.push_back(MakeNode(parent, fmt::format("Walk {}.{}", w, i), points[i], layer));
    }
    Chain(nodes, first, ring);
  }
  for (const WorldCrossing& c : linked) {
    WendNodeIdentity* a = NodeAt(nodes, c.a);
    WendNodeIdentity* b = NodeAt(nodes, c.b);
    if (!a || !b) continue;
    // Linked both ways, so the road can be crossed from either side.
    a->ZebraCrossNodes.emplace_back(b);
    b->ZebraCrossNodes.emplace_back(a);
  }
  return nodes;
}

}  // namespace wh

/*
 * Lays a chain of nodes along each walkway and reuses a fixed set of walkers on them, rather than
 * making and destroying walkers as the player moves. Awake builds the nodes and then the walkers,
 * which start switched off. Update ages the dead, adjusts the detail and at intervals lets
 * KeepAround pass walkers to Place, which moves them to a node in range. walkers_, deadFor_ and
 * fullDetail_ run in parallel: one index means the same walker in all three.
 */
#include "platform/packages/pedestrians/WalkerSpawner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/PedestrianNode.h"

namespace wh {
namespace {

float FlatDistance(const Vector3& a, const Vector3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void WalkerSpawner::Awake() {
  rng_.Seed(seed);
  BuildNodes();
  BuildWalkers();
}

// One node every `nodeSpacing` metres along each walkway; a walkway whose ends meet is a ring.
void WalkerSpawner::BuildNodes() {
  for (const std::vector<Vector3>& way : walkways) {
    if (way.size() < 2) continue;
    const bool ring = FlatDistance(way.front(), way.back()) < 0.5f;
    std::vector<Vector3> points;
    for (size_t i = 0; i + 1 < way.size(); ++i) {
      const float length = FlatDistance(way[i], way[i + 1]);
      // Rounding to whole steps spaces the nodes evenly: 34 m at a spacing of 10 gives 3 steps of
      // about 11.3 m. The minimum of one keeps the corner where a short segment starts.
      const int steps = std::max(1, static_cast<int>(std::round(length / nodeSpacing)));
      for (int k = 0; k < steps; ++k) {
        points.push_back(Vector3::Lerp(way[i], way[i + 1], static_cast<float>(k) / steps));
      }
    }
    // Segments leave out their end point because the next one starts there, so an open walkway
    // still lacks its last point. On a ring that point would double the first node.
    if (!ring) points.push_back(way.back());
    const size_t first = nodes_.size();
    for (const Vector3& p : points) {
      GameObject* o = GameObject::Create("Walker Node", transform);
      o->transform->SetPosition(p);
      nodes_.push_back(o->AddComponent<PedestrianNode>());
    }
    // Starting at `first` keeps this walkway's chain apart from the ones laid before it.
    for (size_t i = first; i + 1 < nodes_.size(); ++i) {
      nodes_[i]->NextNode = nodes_[i + 1];
      nodes_[i + 1]->PreNode = nodes_[i];
    }
    // With only two nodes, closing the ring would make each one both the next and the previous of
    // the other.
    if (ring && nodes_.size() - first > 2) {
      nodes_.back()->NextNode = nodes_[first];
      nodes_[first]->PreNode = nodes_.back();
    }
  }
}

void WalkerSpawner::BuildWalkers() {
  if (nodes_.empty() || !figure) {
    if (walkerCount > 0)
      Log::Warning("{}: no walkways or no figure, so no walkers", gameObject->name);
    return;
  }
  for (int i = 0; i < walkerCount; ++i) {
    GameObject* f = figure(rng_, transform);
    if (!f) continue;
    auto* agent = f->AddComponent<PedestrianAgent>();
    agent->SetOwner(this);
    agent->SetWalkingSpeed(rng_.Range(1.1f, 1.6f));
    agent->SetNavigationAccuracy(1.0f);
    agent->SetReverseDirection(rng_.Range(0, 2) == 1);
    walkers_.push_back(agent);
    // Walkers wait switched off; KeepAround takes an inactive walker as one still to be placed.
    f->SetActive(false);
  }
  // -1 stands for not dead; from 0 upwards the value is the seconds since death.
  deadFor_.assign(walkers_.size(), -1.0f);
  fullDetail_.assign(walkers_.size(), 1);
}

bool WalkerSpawner::Place(size_t walker) {
  // Until there is a player, the first node serves as the centre with no inner limit.
  const Vector3 centre = player_ ? player_->Position() : nodes_.front()->transform->Position();
  const float inner = player_ ? minSpawnDistance : 0.0f;
  const size_t start = static_cast<size_t>(rng_.Range(0, static_cast<int>(nodes_.size())));
  // Tries each node once from a random start and takes the first in range: with 5 nodes and start
  // 3 the order is 3, 4, 0, 1, 2.
  for (size_t k = 0; k < nodes_.size(); ++k) {
    PedestrianNode* node = nodes_[(start + k) % nodes_.size()];
    const float d = FlatDistance(node->transform->Position(), centre);
    if (d < inner || d > keepRadius) continue;
    PedestrianAgent* agent = walkers_[walker];
    GameObject* f = agent->gameObject;
    f->SetActive(false);
    f->transform->SetPosition(node->transform->Position());
    PedestrianNode* next = agent->reverse() ? node->PreNode.Get() : node->NextNode.Get();
    // At the open end of a chain there is no neighbour, so the node itself becomes the target.
    agent->SetTargetNode(next ? next : node);
    f->SetActive(true);
    deadFor_[walker] = -1.0f;
    return true;
  }
  return false;
}

void WalkerSpawner::OnPedestrianKilled(PedestrianAgent& pedestrian) {
  const auto it = std::find(walkers_.begin(), walkers_.end(), &pedestrian);
  if (it != walkers_.end()) deadFor_[static_cast<size_t>(it - walkers_.begin())] = 0.0f;
  if (onKilled) onKilled();
}

void WalkerSpawner::KeepAround() {
  for (size_t i = 0; i < walkers_.size(); ++i) {
    GameObject* f = walkers_[i]->gameObject;
    const bool lainLongEnough = deadFor_[i] >= tuning.corpseDuration;
    const bool farBehind =
        player_ && FlatDistance(f->transform->Position(), player_->Position()) > keepRadius;
    // When Place finds no node the walker stays as it is and is tried again at the next check.
    if (!f->ActiveSelf() || lainLongEnough || farBehind) Place(i);
  }
}

void WalkerSpawner::UpdateDetail() {
  if (!setFullDetail || !player_) return;
  const Vector3 centre = player_->Position();
  const int every = std::max(1, farRefreshEvery);
  ++frame_;
  for (size_t i = 0; i < walkers_.size(); ++i) {
    GameObject* f = walkers_[i]->gameObject;
    if (!f->ActiveSelf()) continue;
    const bool full = FlatDistance(f->transform->Position(), centre) <= fullDetailRadius;
    if (full != static_cast<bool>(fullDetail_[i])) {
      fullDetail_[i] = full;
      setFullDetail(f, full);
    }
    // Adding the index spreads the work over frames: with `every` at 4, frame 8 refreshes walkers
    // 0, 4 and 8, and frame 9 refreshes 3 and 7.
    if (!full && refreshFar && (frame_ + static_cast<int>(i)) % every == 0) refreshFar(f);
  }
}

void WalkerSpawner::Update() {
  if (!player_ && findPlayer) player_ = findPlayer();
  const float dt = Time::DeltaTime();
  for (float& dead : deadFor_) {
    if (dead >= 0.0f) dead += dt;
  }
  UpdateDetail();
  sinceCheck_ += dt;
  // The first look round places everyone; later ones come every checkInterval seconds.
  if (checkedOnce_ && sinceCheck_ < checkInterval) return;
  checkedOnce_ = true;
  sinceCheck_ = 0.0f;
  KeepAround();
}

}  // namespace wh

// Keeps walkers on a world's pavements around the player: once active it lays a node network
// along the walkways, makes its walkers, and moves any walker that has fallen far behind the
// player (or died and lain for a while) to a pavement node around the player again.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/packages/pedestrians/PedestrianOwner.h"

namespace wh {

class PedestrianAgent;
class PedestrianNode;

class WalkerSpawner : public Behaviour, public PedestrianOwner {
 public:
  // Set before the object first becomes active.
  std::vector<std::vector<Vector3>> walkways;
  // Builds one walker's figure (with its animator) under `parent`.
  std::function<GameObject*(Rng& rng, Transform* parent)> figure;
  // The player's node, asked for until there is one; walkers keep around it.
  std::function<Transform*()> findPlayer;
  // Detail by distance: walkers beyond `fullDetailRadius` from the player have their look
  // refreshed only every `farRefreshEvery` frames (staggered), through these two hooks.
  std::function<void(GameObject* walker, bool full)> setFullDetail;
  std::function<void(GameObject* walker)> refreshFar;
  // Told when the bus has run a walker over.
  std::function<void()> onKilled;
  float fullDetailRadius = 40.0f;
  int farRefreshEvery = 4;
  int walkerCount = 16;
  float nodeSpacing = 10.0f;
  // Walkers appear between these distances from the player and go beyond the outer one.
  float minSpawnDistance = 25.0f;
  float keepRadius = 90.0f;
  float checkInterval = 1.0f;
  uint64_t seed = 7;
  PedestrianTuning tuning;

  const PedestrianTuning& Tuning() const override { return tuning; }
  Transform* PlayerTransform() const override { return player_.Get(); }
  void OnPedestrianKilled(PedestrianAgent& pedestrian) override;

  const std::vector<PedestrianAgent*>& Walkers() const { return walkers_; }
  const std::vector<PedestrianNode*>& Nodes() const { return nodes_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void BuildNodes();
  void BuildWalkers();
  // Puts the walker at a node around the player; false when no node lies in the ring.
  bool Place(size_t walker);
  void KeepAround();
  void UpdateDetail();

  std::vector<PedestrianNode*> nodes_;
  std::vector<PedestrianAgent*> walkers_;
  std::vector<float> deadFor_;
  std::vector<char> fullDetail_;
  int frame_ = 0;
  Ref<Transform> player_;
  Rng rng_;
  float sinceCheck_ = 0.0f;
  bool checkedOnce_ = false;
};

}  // namespace wh

// The pedestrian spawner of a scene: keeps a pool of pedestrian objects made up front, places
// one on a waypoint node near the bus at a fixed rate, and takes them back when they are
// deactivated or destroyed. It is also the owner the package's walkers ask for their tuning
// and the manager the fallen-pedestrian check removes pedestrians through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parking/PedestrianGroundKeeper.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/packages/pedestrians/PedestrianOwner.h"

namespace wh {

class WendNodeIdentity;

class WendGameManager : public Behaviour, public PedestrianOwner {
 public:
  enum class NavigationType : int { NavigationAgent = 0, CharacterController = 1 };

  struct SpecialHumans {
    std::string HumanName;
    bool LoopAdaptive = false;
    float LoopDelay = 0.0f;
    std::vector<Prefab> HumanPrefab;
  };

  static inline WendGameManager* instance = nullptr;

  // Scene values.
  Ref<Transform> belowGroundObj;
  Ref<GameObject> Player;
  bool OnPlayerPosition = true;
  bool OptimizeMobile = false;
  NavigationType GetNavigation = NavigationType::CharacterController;
  float SpawnRate = 1.5f;
  float RandomizeSpawnPoint = 3.5f;
  float PedsNavigationAccuracy = 2.0f;
  float ManueverAccuracy = 20.0f;
  float PlayerDistance = 50.0f;
  float MinSpeed = 2.0f;
  float MaxSpeed = 2.0f;
  int32_t MaxDump = 1000;
  int32_t MaxCount = 10;
  std::vector<Prefab> HumanPrefab;
  bool SpawnSpecificHumans = false;
  int32_t SpecialHumanPriority = 6;
  std::vector<SpecialHumans> special_Humans;

  // Read by the walkers through their owner. The wandering and interaction animations,
  // priorities, smart destroy, body distance, arrow size and spawn radius are kept for the
  // scenes that set them; today's walkers do not use them.
  bool EnableSmartWondering = true;
  std::string wonderAnim1 = "wonder1", wonderAnim2 = "wonder2", wonderAnim3 = "wonder3";
  std::string InteractAnim1 = "Interact1", InteractAnim2 = "Interact2", InteractAnim3 = "Interact3";
  float StopProirty = 5.0f;
  float InteractProirty = 25.0f;
  float FleeSpeed = 5.0f;
  float DangerZone = 50.0f;
  float DeathSpeed = 5.0f;
  float corpseDuration = 5.0f;
  bool SmartDestroy = false;
  float BodyDistance = 5.0f;
  float ArrowSize = 2.0f;
  float SpawnRaduis = 100.0f;
  float ZebraCrossWaitTime = 5.0f;

  // Run-time state.
  std::vector<Ref<GameObject>> HumanContainer;  // the pool: inactive, under "TrashHumans"
  std::vector<Ref<GameObject>> UsedHumans;      // out in the scene, under the manager
  std::vector<WendNodeIdentity*> SpawnPoints;   // rebuilt by the activator at every attempt
  Ref<GameObject> TrashHolder;

  // Takes the pedestrian out of whichever list holds it, adds a new one to the pool and
  // destroys the given one.
  void DestroyPedestrian(GameObject* pedestrian);
  // One spawn attempt (run on the manager's schedule; public for the scene's checks).
  void SpawnAttempt();

  const PedestrianTuning& Tuning() const override { return tuning_; }
  Transform* PlayerTransform() const override;
  void OnPedestrianKilled(PedestrianAgent& pedestrian) override;
  void OnPedestrianRunOver(PedestrianAgent& pedestrian) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Lets the fallen-pedestrian check, which sits below this folder, reach the manager.
  struct GroundKeeper : PedestrianGroundKeeper {
    WendGameManager* manager = nullptr;
    Transform* belowGroundObj() override { return manager->belowGroundObj.Get(); }
    void DestroyPedestrian(GameObject* pedestrian) override {
      manager->DestroyPedestrian(pedestrian);
    }
  };

  void TakePlayer();
  void FillPool();
  void AddToPool();
  void ReturnDeactivated();
  bool VisibleTooNear(const WendNodeIdentity& node) const;
  GameObject* PlaceSpecial(const WendNodeIdentity& node, const Vector3& at);
  void Configure(GameObject& pedestrian, const WendNodeIdentity& node, int direction);
  Routine SpawnLoop();

  // Its own draws, so that pedestrians leave the rest of the game's randomness as it was.
  Rng rng_;
  PedestrianTuning tuning_;
  GroundKeeper groundKeeper_;
  bool loggedNoController_ = false;
  bool loggedNoAgent_ = false;
};

}  // namespace wh

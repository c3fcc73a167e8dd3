// The traffic package's start-up component and manager: once its object is active it keeps
// traffic on the road network in a ring around `player`, moves each car's kinematic body, senses
// the bus and people ahead with a forward cast, and offers the operations the game calls
// (all lights on, remove a vehicle) and the console's (count, spawn, clear).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/packages/traffic/TrafficSimulation.h"

namespace wh {

class Collider;
class Rigidbody;
class TrafficVehicle;
class TrafficVehicleLights;

class TrafficManager : public Behaviour {
 public:
  static TrafficManager* Instance;
  static constexpr int kPoolSize = 100;

  Transform* player = nullptr;
  // The player's bus's footprint, for the lanes to know where it stands.
  float playerLength = 12.0f;
  float playerWidth = 2.55f;
  int vehicleCount = 30;  // cars kept around the player (fewer suit open country)
  float density = 1.0f;   // a share of vehicleCount
  std::string mapName = "grid";
  uint64_t seed = 1;
  // The network traffic drives on; loaded from `mapName` when none is given before waking.
  std::shared_ptr<RoadNetwork> network;
  bool allLightsOn = false;
  // Called once for each pooled car right after it is built (the game adds its own parts).
  std::function<void(GameObject& car)> onCarBuilt;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  // Switches every traffic vehicle's headlights, now and for cars that appear later.
  void UpdateVehicleLights(bool on);
  // Takes a vehicle (its root object) out of the traffic; false when it is not one of ours.
  bool RemoveVehicle(GameObject* root);
  // Places up to `count` more cars in the ring at once; returns how many were placed.
  int SpawnNow(int count);
  void ClearTraffic();
  int ActiveCount() const { return simulation_ ? simulation_->ActiveCount() : 0; }
  void ReportHit(int slot);
  // Looks (every few steps) that found two traffic cars overlapping since the manager woke.
  int CrashSteps() const { return crashSteps_; }
  TrafficSimulation* Simulation() { return simulation_.get(); }
  const std::vector<GameObject*>& Pool() const { return pool_; }
  // A car's body rotation for its (unit) heading.
  static Quaternion HeadingRotation(const Vector3& heading);

 private:
  void BuildPool();
  void RegisterCommands();
  void SenseAhead();
  void PlaceObstacle();
  // Where the things the cast looks for (the bus, people) were at the last look round.
  void GatherSensedPlaces();
  bool SensedThingNear(const TrafficCar& car) const;
  void SyncObjects(float time);
  // The car's vehicle component and lamps, from its simulated state.
  void SyncVehicle(size_t slot, bool blinkOn);
  bool SpaceIsFree(const Vector3& centre, const Vector3& heading, float length, float width);
  int TargetFromSettings() const;

  std::unique_ptr<TrafficSimulation> simulation_;
  std::vector<GameObject*> pool_;
  std::vector<TrafficVehicle*> vehicles_;
  std::vector<TrafficVehicleLights*> lights_;
  std::vector<Rigidbody*> bodies_;
  Transform* playerBodyOf_ = nullptr;
  Rigidbody* playerBody_ = nullptr;
  // Each step a quarter of the cars look ahead (a cast, when something they sense is near); in
  // between, the last finding is carried forward by the car's own travel.
  static constexpr int kSenseEvery = 4;
  std::vector<float> senseGap_;
  std::vector<float> senseSpeed_;
  // The cast only runs for a car with something it senses nearby: the player every step, other
  // objects on the sensed layers from a look round the scene every kGatherEvery steps.
  static constexpr int kGatherEvery = 50;
  std::vector<Vector3> sensedPlaces_;
  bool lookForPlayer_ = false;  // the bus is somewhere the lanes do not know of
  Vector3 playerPlace_;
  int stepCount_ = 0;
  std::vector<char> shown_;  // whole bytes: read for every slot each step
  size_t syncedUpTo_ = 0;    // one past the last slot the objects were synced for
  static constexpr int kOverlapCheckEvery = 10;
  std::vector<Collider*> overlapBuffer_;
  int crashSteps_ = 0;
  uint32_t senseMask_ = 0;
  uint32_t spaceMask_ = 0;
};

}  // namespace wh

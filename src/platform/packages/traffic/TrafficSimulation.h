// The traffic simulation: cars driving the lanes of a road network with a car-following model,
// taking random exits, giving way, stopping at red lights, kept in a ring around the player.
// Pure and deterministic for a seed: the engine side (bodies, casts, lamps) sits on top of it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Random.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/packages/traffic/TrafficCar.h"
#include "platform/packages/traffic/TrafficSettings.h"

namespace wh {

// Size and liking for speed of one kind of car.
struct TrafficCarSize {
  float length = 4.2f;
  float width = 1.8f;
  float minSpeedFactor = 0.85f;
  float maxSpeedFactor = 1.0f;
};

class TrafficSimulation {
 public:
  // Whether a car of this size may appear here without touching anything the simulation does
  // not know about (the bus, people). Set once; called only when spawning.
  using SpaceCheck =
      std::function<bool(const Vector3& centre, const Vector3& heading, float length, float width)>;

  TrafficSimulation(const RoadNetwork& network, TrafficSettings settings, uint64_t seed);

  void SetKinds(std::vector<TrafficCarSize> kinds) { kinds_ = std::move(kinds); }
  // Ties each car slot to one kind (a pool of ready-made car objects); a spawn then takes the
  // kind of the slot it fills.
  void SetSlotKinds(std::vector<int> kinds) { slotKinds_ = std::move(kinds); }
  void SetSpaceCheck(SpaceCheck check) { spaceCheck_ = std::move(check); }
  void SetPlayer(const Vector3& position) { player_ = position; }
  // The player's bus as the lanes see it, every step: its footprint and speed along its
  // heading. Cars on the lanes it stands in follow it and overtake it where it stands; a bus
  // standing clear of the lanes (in a bay) blocks none.
  void SetObstacle(const Vector3& centre, const Vector3& heading, float length, float width,
                   float speed);
  void ClearObstacle() { obstacleCount_ = 0; }
  // Whether the last SetObstacle found the bus wholly in a road's lanes or its bays, so that
  // the lanes' cars know of it without looking.
  bool ObstacleOnRoad() const { return obstacleOnRoad_; }
  void SetCamera(const Vector3& position, const Vector3& forward);
  void ClearCamera() { hasCamera_ = false; }
  void SetTargetCount(int count);
  int TargetCount() const { return settings_.targetCount; }

  // One step: drive every car, then keep the ring filled and emptied.
  void Step(float dt);
  void Drive(float dt);
  void Populate();

  // Places a car with its front at `s` on road lane `lane`; -1 when the place is taken. A spawn
  // keeps a driver's clearance to every car; a placement (`keepClear` false) only never overlaps.
  int SpawnAt(int lane, float s, int kind, bool keepClear = true);
  // Whether the car in this slot moved in the last step.
  bool Moved(int index) const { return PoseChange(index) & kPoseStepped; }
  // What the last step changed of a car's pose, so the engine side moves a body only as far as
  // it changed: its place, its heading.
  static constexpr uint8_t kPoseMoved = 1;
  static constexpr uint8_t kPoseTurned = 2;
  static constexpr uint8_t kPoseStepped = 4;  // the car had its turn to move (Moved)
  // The slots new cars took since the engine side last cleared them: a new car may take a slot
  // in the step its last car left, so its body is still shown where that one was.
  const std::vector<int>& NewCars() const { return newCars_; }
  void ClearNewCars() { newCars_.clear(); }
  uint8_t PoseChange(int index) const { return poseChanges_[static_cast<size_t>(index)]; }
  // One past the highest slot in use.
  size_t SlotsInUse() const { return slotsInUse_; }
  // One random attempt at a place in the ring around the player, out of view; -1 on failure.
  int TrySpawnAround();
  void Remove(int index);
  void Clear();
  // Something that is not traffic struck the car: it stops and waits.
  void ReportHit(int index);
  // The forward cast's finding for this step: distance to the obstacle ahead and its speed.
  void SetSensed(int index, float gap, float speed);
  // For scripted scenes and tests: a car's speed, and the way it takes at its lane's end.
  void SetSpeed(int index, float speed);
  void SteerInto(int index, int next);

  // Who a car follows, besides other cars' slots.
  static constexpr int kNoLeader = -1;
  static constexpr int kObstacleLeader = -2;
  // The nearest thing ahead of a car on its way: its gap (bumper to bumper), speed and who.
  bool Leader(int index, float& gap, float& speed, int& who) const;

  bool InView(const Vector3& p) const;
  // Pairs of cars whose footprints overlap now: zero unless something is wrong.
  int CountOverlaps() const;
  const std::vector<TrafficCar>& Cars() const { return cars_; }
  const TrafficCar& Car(int index) const { return cars_[static_cast<size_t>(index)]; }
  int ActiveCount() const { return activeCount_; }
  const RoadNetwork& Network() const { return network_; }
  const TrafficSettings& Settings() const { return settings_; }

 private:
  // Car following.
  float DesiredSpeed(const TrafficCar& car) const;
  float Follow(const TrafficCar& car, float gap, float leaderSpeed) const;
  float FollowAt(const TrafficCar& car, float gap, float leaderSpeed, float desired) const;
  // The speed the driver wants here, given the bends ahead, and the acceleration that brings
  // the car down to their speed by their start.
  void BendLimits(const TrafficCar& car, float& desired, float& brake) const;
  float DistanceAlongPath(const TrafficCar& from, int lane, float s) const;
  template <typename Consider>
  void ConsiderObstacle(const TrafficCar& me, const RoadLane& here, Consider& consider) const;
  // Moves the car on; false when it stood still.
  bool Advance(TrafficCar& car, float dt, float hardGap);
  // Returns what changed: kPoseMoved, and kPoseTurned when the heading did.
  uint8_t UpdatePose(TrafficCar& car) const;
  bool SlowStepping(const TrafficCar& car, float slowSqr) const;
  Vector3 PathPoint(const TrafficCar& car, float s, int& hint) const;
  // A way on from the end of a lane; from a road lane, from any lane of the road running its
  // way (the car changes lanes for it), or only from its own.
  int ChooseNext(int lane);
  int ChooseOwnNext(int lane);
  void SetNext(TrafficCar& car, int next);
  int TurnSign(int connector) const;
  void MoveSideways(TrafficCar& car, float dt);

  // Lanes (TrafficSimulationLanes.cpp): changing lanes to pass or to reach the exit, and
  // overtaking into the oncoming lane.
  void ThinkAboutLanes(int index);
  // How close to its lane's end a car may still begin a change of lanes.
  float ChangeRoom(const TrafficCar& car) const;
  // Most cars, most steps, already take a way on from their own lane: that check stays inline.
  void KeepExitReachable(TrafficCar& car) {
    if (car.next == kNoLane) return;
    const RoadLane& way = network_.Lane(car.next);
    if (way.IsConnector() && way.source != car.lane) KeepExitReachableAcross(car);
  }
  // The way on leaves from another lane of the road.
  void KeepExitReachableAcross(TrafficCar& car);
  bool ChangeIsSafe(int index, int target, float& accelerationThere) const;
  void ChangeLane(int index, int target, bool passing);
  bool OncomingClear(const TrafficCar& car, float end) const;
  void TryOvertake(int index, int who);

  // Junctions (TrafficSimulationJunctions.cpp): the stop line's gap, or a large one when the car
  // may go on. Most cars, most steps, are far short of any line: that answer stays inline, and
  // only a car near its line looks at the junction.
  static constexpr float kNoStopLine = 1e9f;
  float StopLineGap(int index) {
    const TrafficCar& car = cars_[static_cast<size_t>(index)];
    const RoadLane& lane = network_.Lane(car.lane);
    const float dist = lane.Length() - car.s;
    if (car.next == kNoLane) return dist;  // a dead end without a way on
    if (lane.IsConnector()) return kNoStopLine;
    const float brake = car.speed * car.speed / (2.0f * settings_.comfortableDeceleration);
    if (dist > std::max(brake + 6.0f, 10.0f)) return kNoStopLine;
    return StopLineGapNear(index, dist, brake);
  }
  // `dist` to the line, `brake` the comfortable braking distance.
  float StopLineGapNear(int index, float dist, float brake);
  bool MayEnter(int index) const;
  bool BoxClear(int index, int connector) const;
  bool ExitHasRoom(int index, int connector) const;
  bool PriorityCarComing(int index, int connector) const;

  // Cars by lane (their front's lane, and the lane their rear is leaving), rebuilt every step.
  void BucketByLane();
  bool PlaceIsFree(int lane, float s, const TrafficCarSize& size, float margin) const;

  const RoadNetwork& network_;
  TrafficSettings settings_;
  Rng rng_;
  float brakingScale_;  // 2 sqrt(a b) of the driver model
  std::vector<TrafficCar> cars_;
  std::vector<float> accelerations_;
  std::vector<float> hardGaps_;
  std::vector<float> carDts_;  // the time each car moves on by this step; 0 when it waits
  std::vector<uint8_t> poseChanges_;
  std::vector<int> newCars_;      // as many as there are slots, at most
  std::vector<int> laneHead_;     // the rearmost car on each lane, -1 for none
  std::vector<int> nextOnLane_;   // the car ahead on the same lane
  std::vector<int> leavingHead_;  // first car whose rear is still on each lane
  std::vector<int> nextLeaving_;
  std::vector<int> sideHead_;  // first car changing out of each lane
  std::vector<int> nextSide_;
  std::vector<int> bucketed_;
  size_t bucketedCount_ = 0;
  mutable std::vector<int> overlapOrder_;    // active cars by x + z, for CountOverlaps
  mutable std::vector<char> overlapListed_;  // which cars overlapOrder_ holds
  std::vector<TrafficCarSize> kinds_{TrafficCarSize{}};
  std::vector<int> slotKinds_;
  SpaceCheck spaceCheck_;
  Vector3 player_;
  Vector3 cameraPosition_;
  Vector3 cameraForward_{0.0f, 0.0f, 1.0f};
  bool hasCamera_ = false;
  int activeCount_ = 0;
  int overtakers_ = 0;
  int tick_ = 0;
  // The bus on the lanes of its road: per lane, the stretch it covers and its speed along it.
  struct ObstacleOnLane {
    int lane = kNoLane;
    float rear = 0.0f;
    float front = 0.0f;
    float speed = 0.0f;
    float width = 0.0f;  // across the lane
  };
  static constexpr int kMaxObstacleLanes = 2 * RoadNetwork::kMaxLanes;
  ObstacleOnLane obstacle_[kMaxObstacleLanes];
  int obstacleCount_ = 0;
  bool obstacleOnRoad_ = false;
  int obstacleHint_ = kNoLane;  // the lane the bus was found near last
  // Where the last search of every lane found the bus clear of them, and by how much.
  Vector3 obstacleSearchedAt_;
  float obstacleClearance_ = 0.0f;
  // One past the highest slot in use: the per-step loops stop there instead of at the capacity.
  size_t slotsInUse_ = 0;
};

}  // namespace wh

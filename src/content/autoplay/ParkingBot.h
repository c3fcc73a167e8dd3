// Parks the bus of a parking level the way a player would, through the driving panel alone: a
// finger on the steering wheel (or the steering buttons), the pedals (in the steering-only mode
// holding the wheel is the throttle and letting go the brake) and the gear selector. It plans a
// way of forward and reverse legs round the level's obstacles into the spot, drives it leg by
// leg, shifts into P and waits for the spot to complete the level; a bus that stops off the
// mark, or is continued after a crash, plans again from where it stands.
#pragma once

#include <string>
#include <vector>

#include "content/autoplay/AutoplayBot.h"
#include "content/parking/ParkingPathPlanner.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace wh {

class CollisionChecker;
class ParkingSpot;
class Torv_CarControllerV3;
class Torv_MobileButtons;

class ParkingBot : public AutoplayBot {
 public:
  enum class Phase { WaitForControl, Drive, Turnaround, Settle, Park, BackOff, GaveUp };

  // The pure-pursuit look-ahead (m), and cruising and creeping speeds (m/s).
  float lookAhead = 4.0f;
  float cruiseSpeed = 2.8f;
  float creepSpeed = 0.8f;
  // Plans before the bot stops trying.
  int maxAttempts = 5;

  // The spot to park in; found at the first frame when unset.
  Ref<ParkingSpot> spot;

  Phase phase() const { return _phase; }
  int attempts() const { return _attempts; }
  // Where the bot is in its level, for a message when a run ends early.
  std::string Progress() const override;

  // Puts a bot on the level's bus, or answers the one already there. A bot put on any other
  // object drives the level's bus once there is one.
  static ParkingBot* DriveBus(GameObject& bus);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  // One leg of the way, driven in one gear: the track of the rear axle, where the root ends and
  // which way it travels there.
  struct Leg {
    std::vector<Vector3> track;
    bool reverse = false;
    Vector3 endRoot;
    Vector3 travel;
    // A stretch of route towards a far spot: plan the way in from where it ends.
    bool planAgainAtEnd = false;
    // The track segment the bus has got to.
    size_t progress = 0;
  };
  struct TrackPoint {
    size_t segment;
    float at;  // 0..1 along the segment
    float distance;
  };

  // The bus driven: this object when it is a bus, else the level's bus.
  bool AcquireBus();
  void MakePlan();
  // The level's own way, when it has one: forward along its points, backing up the last stretch
  // when the level says so.
  bool PlanLevelWay();
  ParkingPathPlanner::Vehicle PlannerVehicle() const;
  // Whether the bus's body keeps clear of every obstacle along the planned legs.
  bool LegsStayClear() const;
  // Whether the body, carried on to where the bus could stop, would touch an obstacle.
  bool AboutToTouch(bool reverse) const;
  std::vector<ParkingPathPlanner::Box> ObstaclesNear(const Vector3& from, const Vector3& to) const;
  void PlanStraightIn();
  // Straight in, when the bus stands on the spot's axis and the line is clear; false otherwise.
  bool PlanStraightAlongAxis();
  // `trackRoots`: the rear axle follows the roots' own line (a designer's way with corners)
  // rather than the line the poses put it on.
  void AddLeg(const std::vector<Vector3>& roots, const std::vector<float>& yaws, bool reverse,
              bool trackRoots = false);
  static TrackPoint Project(Leg& leg, const Vector3& ref);
  void DriveLeg();
  float PursuitSteer(Leg& leg);
  float Remaining(const Leg& leg) const;
  bool StandsAligned() const;
  bool BlockedAhead(bool reverse) const;
  void BackOffThenPlan(float distance, bool reverse);
  bool DrivingReverse() const;
  // Backwards when what the bus last hit lies ahead of it.
  bool BackOffReversing(const CollisionChecker& checker) const;

  void Drive(float steer, float targetSpeed, bool reverse);
  void HoldStill();
  // Through the panel's current steering scheme.
  void Steer(float input);
  void SteerWheelTo(float input);
  void ReleaseWheel();
  void Pedals(bool gas, bool brake);
  void Shift(float gear);

  Phase _phase = Phase::WaitForControl;
  std::vector<Leg> _legs;
  std::vector<ParkingPathPlanner::Box> _obstacles;
  size_t _leg = 0;
  int _attempts = 0;
  float _backOffFrom = 0.0f;
  float _backOffDistance = 0.0f;
  bool _backOffReverse = true;
  bool _crashed = false;
  float _stillTime = 0.0f;
  float _wheelbase = 6.0f;
  float _rearAxle = -3.0f;  // along the bus from its root (m)
  Vector3 _bodySize{2.55f, 2.0f, 12.0f};
  Ref<Transform> _bus;
  Ref<Torv_CarControllerV3> _controller;
  Ref<Torv_MobileButtons> _controls;
  // The finger on the wheel: pressed, its angle round the wheel's centre (0 up, 90 right) now
  // and at the grip, and the wheel's angle at the grip.
  bool _fingerDown = false;
  float _finger = 90.0f;
  float _gripFinger = 90.0f;
  float _gripWheel = 0.0f;
};

// `parking.autopark`: puts the bot on the running level's bus.
void RegisterParkingBotCommands();

}  // namespace wh

// Parks the bus of a parking level the way a player would, through the driving panel alone: a
// finger on the steering wheel, the pedals (in the steering-only mode holding the wheel is the
// throttle and letting go the brake) and the gear selector. It follows a path onto the spot's
// axis and along it to the spot's centre, nose or tail first, shifts into P and waits for the
// spot to complete the level; a bus that stops off the mark backs off and tries again.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace wh {

class ParkingSpot;
class Torv_CarControllerV3;
class Torv_MobileButtons;

class ParkingBot : public Behaviour {
 public:
  enum class Phase { WaitForControl, Approach, Settle, Park, BackOff, Done, GaveUp };

  // How far before the spot the path joins the spot's axis (m), the pure-pursuit look-ahead
  // (m), and cruising and creeping speeds (m/s).
  float joinDistance = 16.0f;
  float lookAhead = 6.0f;
  float cruiseSpeed = 3.5f;
  float creepSpeed = 1.0f;
  // Attempts before the bot stops trying.
  int maxAttempts = 4;

  // The spot to park in; found at the first frame when unset.
  Ref<ParkingSpot> spot;

  Phase phase() const { return _phase; }
  int attempts() const { return _attempts; }

  // Puts a bot on the level's bus, or answers the one already there.
  static ParkingBot* DriveBus(GameObject& bus);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Plan {
    std::vector<Vector3> path;  // on the ground, from the bus to just past the spot's centre
    bool reverse = false;       // tail first
    Vector3 entry;              // the direction of travel along the spot's axis
  };

  void MakePlan();
  // Something solid just beyond the bumper the bus would drive towards.
  bool BlockedAhead(bool reverse) const;
  void BackOffThenPlan(float distance, bool reverse);
  bool DrivingReverse() const;
  void Drive(float steer, float targetSpeed, bool reverse);
  void HoldStill();
  float PursuitSteer(const Plan& plan) const;
  float RemainingAlongAxis() const;
  bool StandsAligned() const;
  // Through the panel's current steering scheme.
  void Steer(float input);
  void SteerWheelTo(float input);
  void ReleaseWheel();
  void Pedals(bool gas, bool brake);
  void Shift(float gear);

  Phase _phase = Phase::WaitForControl;
  Plan _plan;
  int _attempts = 0;
  float _backOffFrom = 0.0f;
  float _backOffDistance = 0.0f;
  bool _backOffReverse = true;
  bool _crashed = false;
  Vector3 _bodySize{2.55f, 2.0f, 12.0f};
  float _stillTime = 0.0f;
  float _wheelbase = 6.0f;
  float _rearAxle = -3.0f;  // along the bus from its root (m)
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

// The automatic stop approach: a stop hands the bus over, and the bus is placed at the stop's
// approach start, rolled forward through the stop's guidance triggers (each sets steering and
// throttle), braked at the fourth, then slid and turned into the stop's exact pose before the
// stop manager hears that the bus is at rest. The driver's controls stay overridden until the
// door cycle gives them back.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class VehicleInput;

class AutoParkMe : public Behaviour {
 public:
  // The finishing slide stops this close to the spot (horizontally) and the turn this close
  // to its heading.
  static constexpr float kCloseEnough = 1.0f;
  static constexpr float kAlignedDegrees = 1.0f;
  static constexpr float kSlideSpeed = 1.0f;
  static constexpr float kTurnSpeed = 5.0f;
  static constexpr double kSettleSeconds = 1.0;

  Ref<VehicleInput> _vehicleInput;
  Ref<GameObject> trafficRemover;
  Ref<Transform> _parkingSpot;
  Ref<Transform> _parkingStartSpot;
  float _autoParkSpeedUsed = 0.0f;
  float _autoParkBrakeUsed = 0.0f;
  // City pick-and-drop values, then off-road ones; set per bus by its template.
  float _autoParkSpeed = 0.0f;
  float _autoParkBrake = 0.0f;
  float _autoParkSpeedOffroad = 0.0f;
  float _autoParkBrakeOffroad = 0.0f;
  RoutineHandle _finishParkingCo;

  // Hides (false) the level's driving display; filled by the level, skipped when empty.
  std::function<void(bool show)> updateUIOnTerminal;

  void ParkMe(Transform* parkingStartSpot, Transform* parkingSpot);
  GameObject* GetTrafficRemover() const { return trafficRemover.Get(); }
  // Called by guidance trigger number `num` (1 for the first child of the chain).
  void PerformCollisionsWhileAutoParking(int num, float turnValue, float speedBooster);

 protected:
  void Awake() override;

 private:
  void StartParking();
  void TurnOrbitCamera(float yawBeyondBus, float pitch);
  void Place(const Vector3& position, const Quaternion& rotation);
  Routine FinishParking();
};

}  // namespace wh

// The target of a parking level: a trigger volume that, while the bus is inside, checks each
// frame whether the bus stands at its centre and parallel to it (nose or tail in), shows the
// green or red marking, asks for the parking gear, and with the bus aligned in P fills the
// parking logo for 2 seconds and completes the level.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace wh {

class ParkingSpot : public Behaviour {
 public:
  static constexpr const char* kPlayerVehicleLayer = "PlayerVehicle";
  // The bus's root must be nearer the spot's centre than this (m).
  static constexpr float kAlignedDistance = 2.5f;
  // |cos| of the heading difference must exceed this: up to about 16.26 degrees either way.
  static constexpr double kAlignedDot = 0.96;
  static constexpr float kFillSeconds = 2.0f;
  // The orbit view the level ends on: yaw beyond the bus's and pitch, degrees.
  static constexpr float kEndViewYaw = 160.0f;
  static constexpr float kEndViewPitch = 25.0f;
  static constexpr double kEndViewSeconds = 1.0;

  static bool IsAligned(float distance, float dotProduct);

  Ref<GameObject> _parkingSign;
  Ref<GameObject> _greenPakringVisuals;
  Ref<GameObject> _redParkingVisuals;
  Ref<Transform> _interactingVehicle;
  bool _startCheckingVehicleAngle = false;
  float _dotProduct = 0.0f;
  float _distance = 0.0f;
  bool _runOnce = false;
  // Cleared only when a fill is stopped: a fill that has run its course is not started again.
  RoutineHandle _fillParkingLogoUICo;

  Routine FillParkingLogoUI();
  bool IsFilling() const { return IsRoutineRunning(_fillParkingLogoUICo); }

  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;

 private:
  void WhileAligned();
  void WhileNotAligned();
  void StopFill();

  // The bus's colliders inside the volume: the bus has left only when the last one has.
  int _collidersInside = 0;
};

}  // namespace wh

// On a traffic car: flashes its headlights at the player's bus while the bus is in a box cast
// ahead of the car, checked twice a second.
#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Vector3.h"

namespace wh {

class TrafficVehicle;

class HeadLightDippers : public Behaviour {
 public:
  static constexpr float kCheckInterval = 0.5f;
  static constexpr float kCheckDistance = 40.0f;
  static constexpr float kFlashDelay = 0.1f;
  static constexpr float kFlashBrightness = 1.5f;

  Transform* _playerCheckRaycastOrigin = nullptr;
  TrafficVehicle* _vehicleComponent = nullptr;
  Transform* frontLights = nullptr;
  bool _lightsOnStartState = false;
  Vector3 _boxSize{1.0f, 1.0f, 1.0f};
  uint32_t _layerMask = 0;
  float _timeToCheckIfPlayerAhead = 0.0f;
  float frontLightFlareBrightness = 1.0f;

  bool IsFlashing() const { return IsRoutineRunning(_headlightBlinkerCo); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool PlayerAhead() const;
  void StopFlashing();
  void SetFlares(float brightness);
  Routine FlashHeadlights();

  RoutineHandle _headlightBlinkerCo;
};

}  // namespace wh

// What the proving ground adds to the city bus: the driver's seat view and a cab to see from it,
// head and tail lights, the horn on a key, and a record of what the bus ran into.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"

namespace wh {

class AudioSource;
class Torv_CarControllerV3;
class VehicleInput;

class ProvingBus : public Behaviour {
 public:
  struct Impact {
    std::string with;
    float speedKmh = 0.0f;
  };

  // The city bus driven through the vehicle input, with the proving ground's extras.
  static Prefab MakePrefab();

  // The horn's source (the bus's "HornAs").
  AudioSource* hornSound = nullptr;
  // Impacts slower than this are not reported.
  float impactThresholdKmh = 3.0f;
  std::function<void(const Impact&)> onImpact;

  Torv_CarControllerV3* Controller() const { return controller_; }
  VehicleInput* Input() const { return input_; }
  // Signed speed along the bus's heading, km/h.
  float SpeedKmh() const;
  // The selected gear as the panel shows it: "D", "R" or "P".
  std::string GearName() const;
  // Road speed of the driven wheels, m/s.
  float DrivenWheelSpeed() const;
  int ImpactCount() const { return impacts_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Torv_CarControllerV3* controller_ = nullptr;
  VehicleInput* input_ = nullptr;
  int impacts_ = 0;
};

}  // namespace wh

// Drives the proving ground's city bus on its wheel colliders: throttle, brakes, steering and
// an automatic gearbox, from the devices or from scripted controls (the demo). It stands in
// for the vehicle controller until that drives the bus prefab.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class Rigidbody;
class WheelCollider;
class AudioSource;
class GroundMaterialManager;

class ProvingBusDriver : public Behaviour {
 public:
  struct Controls {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1; held at a standstill for kReverseDelay it engages reverse
    float steer = 0.0f;     // -1 left .. 1 right
    float handbrake = 0.0f;
  };
  static constexpr float kReverseDelay = 0.4f;  // seconds
  struct Wheel {
    WheelCollider* collider = nullptr;
    Transform* visual = nullptr;  // follows the wheel's pose; may be null
    bool steered = false;
    bool driven = false;
  };
  struct Impact {
    std::string with;
    float speedKmh = 0.0f;
  };

  // Set in the prefab.
  std::vector<Wheel> wheels;
  float driveTorque = 5200.0f;   // N·m on each driven wheel in first gear
  float brakeTorque = 9000.0f;   // N·m on each wheel at full brake
  float maxSteerAngle = 36.0f;   // degrees at a standstill
  float fastSteerAngle = 10.0f;  // degrees at `topSpeedKmh`
  float topSpeedKmh = 90.0f;
  float reverseTopSpeedKmh = 15.0f;
  float dragArea = 5.0f;  // drag coefficient times frontal area, m²
  AudioSource* engineSound = nullptr;
  AudioSource* hornSound = nullptr;
  // Impacts slower than this are not reported.
  float impactThresholdKmh = 3.0f;
  std::function<void(const Impact&)> onImpact;

  // When set, these controls drive the bus instead of the devices.
  bool useScriptedControls = false;
  Controls scriptedControls;

  // Signed speed along the bus's heading, km/h.
  float SpeedKmh() const { return forwardSpeed_ * 3.6f; }
  // -1 reverse, 0 neutral, 1.. forward gears.
  int Gear() const { return gear_; }
  std::string GearName() const;
  float EngineRpm() const { return engineRpm_; }
  int ImpactCount() const { return impacts_; }
  const Controls& CurrentControls() const { return controls_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void ReadDevices();
  void ShiftGears(float speedKmh);

  Rigidbody* body_ = nullptr;
  Ref<GroundMaterialManager> ground_;
  Controls controls_;
  float forwardSpeed_ = 0.0f;
  int gear_ = 0;
  bool reversing_ = false;
  float brakeHeldStill_ = 0.0f;  // seconds the brake has been held at a standstill
  float engineRpm_ = 0.0f;
  int impacts_ = 0;
};

}  // namespace wh

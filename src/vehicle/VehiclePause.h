// Freezes a vehicle where it stands and lets it go again with the motion it had: the body turns
// kinematic (so neither gravity nor contacts move it) and the controller and its wheels rest;
// on resume the saved velocity and spin are handed back.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace wh {

class Rigidbody;
class Torv_CarControllerV3;

class VehiclePause : public Behaviour {
 public:
  // The requested state; it is applied at the next physics step.
  bool pause = false;
  // Toggles `pause`; Key::None leaves it to code.
  Key key = Key::P;

  // Whether the pause is applied now (the body frozen).
  bool IsPaused() const { return m_pausedState; }
  // Applies the requested state at once, as the physics step does.
  void ApplyRequestedState();

 protected:
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Freeze();
  void Resume();
  void EnableWheels(bool enabled);

  Ref<Rigidbody> m_rigidbody;
  bool m_pausedState = false;
  Vector3 m_velocity;
  Vector3 m_angularVelocity;
  Ref<Torv_CarControllerV3> m_vehicle;
};

}  // namespace wh

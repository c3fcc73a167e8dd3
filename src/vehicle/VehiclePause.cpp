/*
 * Turns the `pause` flag into an applied state. The key press only flips the flag; the physics
 * step compares it with m_pausedState and freezes or resumes only where the two differ, so
 * repeated steps with the same flag change nothing. Both references are looked up on enabling, and
 * either may be absent.
 */
#include "vehicle/VehiclePause.h"

#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {

void VehiclePause::OnEnable() {
  m_rigidbody = GetComponent<Rigidbody>();
  m_vehicle = GetComponent<Torv_CarControllerV3>();
}

void VehiclePause::Update() {
  if (key != Key::None && Input::GetKeyDown(key)) pause = !pause;
}

void VehiclePause::FixedUpdate() {
  ApplyRequestedState();
}

void VehiclePause::ApplyRequestedState() {
  if (pause && !m_pausedState) {
    Freeze();
  } else if (!pause && m_pausedState) {
    Resume();
  }
}

void VehiclePause::Freeze() {
  Rigidbody* body = m_rigidbody.Get();
  // The motion is read before the body turns kinematic, because it can't be read back afterwards.
  if (body) {
    m_velocity = body->velocity();
    m_angularVelocity = body->angularVelocity();
  }
  m_pausedState = true;
  if (body) body->SetIsKinematic(true);
  if (Torv_CarControllerV3* vehicle = m_vehicle.Get()) {
    vehicle->SetEnabled(false);
    EnableWheels(false);
  }
}

// A kinematic body comes back at rest, so adding the saved motion gives it exactly that motion.
void VehiclePause::Resume() {
  Rigidbody* body = m_rigidbody.Get();
  // The body has to be dynamic again before the motion is added below, since a kinematic body
  // ignores forces.
  if (body) body->SetIsKinematic(false);
  if (Torv_CarControllerV3* vehicle = m_vehicle.Get()) {
    EnableWheels(true);
    vehicle->SetEnabled(true);
  }
  if (body) {
    body->AddForce(m_velocity, ForceMode::VelocityChange);
    body->AddTorque(m_angularVelocity, ForceMode::VelocityChange);
  }
  m_pausedState = false;
}

void VehiclePause::EnableWheels(bool enabled) {
  std::vector<WheelCollider*> wheels;
  gameObject->GetComponentsInChildren<WheelCollider>(wheels, true);
  for (WheelCollider* wheel : wheels) wheel->SetEnabled(enabled);
}

}  // namespace wh

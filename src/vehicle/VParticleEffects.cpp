// Steering wheel, brake glows and indicator blinking of the bus.
#include "vehicle/VParticleEffects.h"

#include "platform/core/MathUtil.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VehicleInput.h"

namespace wh {

void VParticleEffects::OnEnable() {
  m_vehicle = GetComponent<Torv_CarControllerV3>();
  m_input = GetComponent<VehicleInput>();
}

// Negative throttle counts whoever drives; the selected gear counts only while the inputs are not
// taken from outside.
bool VParticleEffects::Reversing() const {
  if (m_vehicle && m_vehicle->throttleInput < 0.0f) return true;
  return m_input && !m_input->_getExternalInput && m_input->inputs.gearInput < 0.0f;
}

void VParticleEffects::LightReverse(bool reversing) {
  // The initial -1 equals neither 0 nor 1, so the first call gets past this test.
  if (static_cast<int>(reversing) == m_shownReverse) return;
  for (LensFlare* flare : reverseLights)
    if (flare) flare->brightness = reversing ? 1.0f : 0.0f;
  m_shownReverse = reversing;
}

void VParticleEffects::Update() {
  if (steeringWheel) {
    // The resting rotation is taken once and the steering applied on top of it, so the turn does
    // not add up from frame to frame.
    if (!rotTaken_) {
      rot = steeringWheel->LocalRotation();
      rotTaken_ = true;
    }
    const float max = m_vehicle ? m_vehicle->maxSteerAngle : 0.0f;
    // Half the lock-to-lock range lies on each side: 420 degrees at half the maximum steer angle
    // gives 105. A missing controller leaves `max` at 0, so it is not dereferenced here.
    const float target =
        max > 0.0f ? degreesOfRotation * 0.5f * m_vehicle->m_steerAngleInteriorSteer / max : 0.0f;
    steerAngleCurrent = Mathf::Lerp(steerAngleCurrent, target, 2.0f * Time::DeltaTime());
    steeringWheel->SetLocalRotation(rot * Quaternion::AngleAxis(steerAngleCurrent, Vector3::Up()));
  }
  const bool braking = m_vehicle && m_vehicle->brakeInput > 0.1f;
  // Until the first braking the lamps keep the brightness they were given, because the flag starts
  // as false.
  if (braking != m_prevBrakes) {
    for (LensFlare* flare : brakeLights)
      if (flare) flare->brightness = braking ? 1.0f : 0.6f;
    m_prevBrakes = braking;
  }
  LightReverse(Reversing());
}

void VParticleEffects::PlayIndicator(Side side) {
  OffAllIndicators();
  indicatorsCo = StartRoutine(Blink(side));
}

void VParticleEffects::OffAllIndicators() {
  StopRoutine(indicatorsCo);
  for (auto* side : {&rightIndicators, &leftIndicators})
    for (LensFlare* flare : *side)
      if (flare) flare->brightness = 0.0f;
}

// A flare at full brightness goes dark, any other lights fully.
void VParticleEffects::Toggle(std::vector<LensFlare*>& flares) {
  for (LensFlare* flare : flares)
    if (flare) flare->brightness = flare->brightness == 1.0f ? 0.0f : 1.0f;
}

// Runs until OffAllIndicators stops it. PlayIndicator has darkened the flares first, so the first
// toggle lights the chosen side; a delay of 0.5 makes a full cycle of one second.
Routine VParticleEffects::Blink(Side side) {
  for (;;) {
    if (side != kLeft) Toggle(rightIndicators);
    if (side != kRight) Toggle(leftIndicators);
    co_await WaitForSeconds(indicatorBlinkDelay);
  }
}

}  // namespace wh

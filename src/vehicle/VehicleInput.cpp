/*
 * Gathers the driver's, the axes' and outside callers' inputs and hands the controller one steer,
 * throttle, brake and handbrake value per physics step. The external calls and Update only store
 * values and a reset request; FixedUpdate reads them, picks the source, applies the gear and
 * writes the result. On the way it also turns the chase camera on a gear change, burns fuel and
 * switches the indicators.
 */
#include "vehicle/VehicleInput.h"

#include "vehicle/CameraRigControls.h"
#include "vehicle/ControlTape.h"
#include "vehicle/FuelGauge.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_InputManager.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

void VehicleInput::ApplyExternalInput(float steerInput, float throttleInput, bool state) {
  ControlTape::Report report({ControlTape::kDrive, steerInput, throttleInput, state ? 1 : 0});
  _getExternalInput = state;
  _externalSteerInput = steerInput;
  _externalThrottleInput = throttleInput;
}

void VehicleInput::ApplyExternalBrakes(float externalBrakeInput) {
  ControlTape::Report report({ControlTape::kBrake, externalBrakeInput});
  _getExternalInput = externalBrakeInput > 0.0f;
  _exteranlBrakeInput = externalBrakeInput;
}

void VehicleInput::OnEnable() {
  // A target assigned beforehand is kept; otherwise the controller on the same object is used.
  if (!target) target = GetComponent<Torv_CarControllerV3>();
}

void VehicleInput::Update() {
  // A key press is seen for one frame only, and a frame may have no physics step, so it is
  // remembered until FixedUpdate handles it.
  if (target && Input::GetKeyDown(resetVehicleKey)) m_doReset = true;
}

void VehicleInput::FixedUpdate() {
  Torv_CarControllerV3* controller = target.Get();
  if (!controller) return;
  inputs = Torv_InputManager::GetInputs();

  const float steer =
      _getExternalInput ? Mathf::Clamp(_externalSteerInput, -1.0f, 1.0f) : inputs.steerInput;
  const float handbrake = Mathf::Clamp01(Input::GetAxis(handbrakeAxis));
  float throttle = 0.0f;
  float brake = 0.0f;
  if (throttleAndBrakeInput == ThrottleAndBrakeInput::SeparateAxes) {
    throttle = Mathf::Clamp01(Input::GetAxis(throttleAxis));
    brake = Mathf::Clamp01(Input::GetAxis(brakeAxis));
  } else if (_getExternalInput) {
    throttle = Mathf::Clamp01(_externalThrottleInput);
    // One signed value drives both pedals: -0.4 gives throttle 0 and brake 0.4.
    brake = Mathf::Clamp01(-_externalThrottleInput);
  } else {
    throttle = inputs.throttleInput;
    brake = inputs.brakeInput;
  }

  const float gear = inputs.gearInput;
  // Acts only when the gear changes, so the camera mode is not set again every step.
  if (gear != preReverseValue) {
    preReverseValue = gear;
    // Reversing, the chase camera swings after the direction of travel; driving, after the heading.
    Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
    if (CameraRigControls* rig = registry ? registry->ActiveCameraControls() : nullptr) {
      if (gear == -1.0f) rig->FollowVelocity(true);
      if (gear == 1.0f) rig->FollowVelocity(false);
    }
  }
  bool park = false;
  // Gear -1 turns a throttle of 0.6 into -0.6, 1 leaves it alone, and any other value counts as
  // parked and drops both pedals.
  if (gear == -1.0f) {
    throttle = -throttle;
  } else if (gear != 1.0f) {
    throttle = 0.0f;
    brake = 0.0f;
    park = true;
  }
  // The same amount each step, however far the pedal is pressed.
  if (!park && throttle != 0.0f && !_getExternalInput) {
    if (FuelGauge* gauge = FuelGauge::Instance()) gauge->UpdateFuelBar(-_fuelConsuptionOnThrottle);
  }

  if (steer > kIndicatorSteer) {
    // The flag lets the indicator call go out once per turn instead of every step.
    if (!_indicatorPlaying) {
      _indicatorPlaying = true;
      Torv_SceneManager::Instance()->GetIndicatorInput(Torv_SceneManager::Indicator::right);
    }
  } else if (steer < -kIndicatorSteer) {
    if (!_indicatorPlaying) {
      _indicatorPlaying = true;
      Torv_SceneManager::Instance()->GetIndicatorInput(Torv_SceneManager::Indicator::left);
    }
  } else if (_indicatorPlaying) {
    _indicatorPlaying = false;
    Torv_SceneManager::Instance()->GetIndicatorInput(Torv_SceneManager::Indicator::off);
  }

  controller->steerInput = steer;
  controller->throttleInput = throttle;
  // Added after the gear choice, so an external brake still holds a parked bus.
  controller->brakeInput = brake + _exteranlBrakeInput;
  controller->handbrakeInput = handbrake;

  if (m_doReset) {
    controller->ResetVehicle();
    m_doReset = false;
  }
}

}  // namespace wh

// The one writer of the bus controller's four inputs. Each physics step it takes the driver's
// commands from the mobile controls, or the commands of an automatic driver that has taken the
// bus over, applies the gear, uses fuel while throttling, sets the indicators from the steering
// and writes steer, throttle, brake and handbrake into the controller.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "vehicle/Torv_Inputs.h"

namespace wh {

class Torv_CarControllerV3;

class VehicleInput : public Behaviour {
 public:
  enum class ThrottleAndBrakeInput { SingleAxis = 0, SeparateAxes = 1 };
  // Driver commands beyond this steering show the indicator of that side.
  static constexpr float kIndicatorSteer = 0.3f;

  Ref<Torv_CarControllerV3> target;
  ThrottleAndBrakeInput throttleAndBrakeInput = ThrottleAndBrakeInput::SingleAxis;
  std::string throttleAxis = "Fire2";
  std::string brakeAxis = "Fire3";
  std::string handbrakeAxis = "Jump";
  Key resetVehicleKey = Key::Return;

  // An automatic driver has taken over.
  bool _getExternalInput = false;
  bool m_doReset = false;
  float _fuelConsuptionOnThrottle = 0.0001f;
  Torv_Inputs inputs;
  float _externalSteerInput = 0.0f;
  float _externalThrottleInput = 0.0f;
  float _exteranlBrakeInput = 0.0f;
  float preReverseValue = 0.0f;
  bool _indicatorPlaying = false;

  // `state` hands steering and throttle to the automatic driver (true) or back.
  void ApplyExternalInput(float steerInput, float throttleInput, bool state);
  // Any brake above 0 also hands steering and throttle to the automatic driver; 0 gives them
  // back. Values of 1 or more (infinity too) are a full brake.
  void ApplyExternalBrakes(float externalBrakeInput);

 protected:
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
};

}  // namespace wh

// The driver's commands as one plain record: what the mobile controls hand to the vehicle input
// each frame. The gear is 1 drive, -1 reverse, 0 park.
#pragma once

namespace wh {

struct Torv_Inputs {
  float throttleInput = 0.0f;
  float brakeInput = 0.0f;
  float steerInput = 0.0f;
  float clutchInput = 0.0f;
  float handbrakeInput = 0.0f;
  float boostInput = 0.0f;
  float gearInput = 0.0f;

  // Each form stores exactly the values it names.
  void SetInput(float throttle, float brake, float steer, float clutch, float handbrake,
                float boost, float gear) {
    throttleInput = throttle;
    brakeInput = brake;
    steerInput = steer;
    clutchInput = clutch;
    handbrakeInput = handbrake;
    boostInput = boost;
    gearInput = gear;
  }
  void SetInput(float throttle, float brake, float steer, float clutch, float handbrake,
                float gear) {
    throttleInput = throttle;
    brakeInput = brake;
    steerInput = steer;
    clutchInput = clutch;
    handbrakeInput = handbrake;
    gearInput = gear;
  }
  void SetInput(float throttle, float brake, float steer, float handbrake, float gear) {
    throttleInput = throttle;
    brakeInput = brake;
    steerInput = steer;
    handbrakeInput = handbrake;
    gearInput = gear;
  }
  void SetInput(float throttle, float brake, float steer, float gear) {
    throttleInput = throttle;
    brakeInput = brake;
    steerInput = steer;
    gearInput = gear;
  }
};

}  // namespace wh

// Keeps a bus's cab alive: the speedometer needle follows the speed, the steering wheel the
// steering, and from the driver's seat (either interior view of the rig following this bus)
// the outer body gives way to the walls seen from inside. The brake lamps glow while braking,
// and each side's indicator lamps while their glows blink. The driver figure gives way to the
// driver's own eye.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Quaternion.h"
#include "platform/render/Material.h"

namespace wh {

class FigureIK;
class Torv_CarControllerV3;

class BusCabView : public Behaviour {
 public:
  // Turn of the cab wheel from lock to lock.
  float degreesOfRotation = 600.0f;

  // The needle's z angle for a speed in m/s: 6 degrees per m/s, full scale at 280 degrees.
  static float NeedleAngle(float speed);
  bool ShowsInterior() const { return inside_; }
  bool BrakeLampsLit() const { return braking_; }
  bool IndicatorLit(int side) const { return indicatorLit_[side]; }
  // Shows the parts for an exterior (false) or interior (true) view.
  void ShowInterior(bool inside);
  // The driver figure, hidden in the view from the driver's seat.
  void ShowDriver(bool shown);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  int RigInteriorView() const;
  void LightBrakes(bool on);
  void FollowIndicators();

  Torv_CarControllerV3* controller_ = nullptr;
  Transform* needle_ = nullptr;
  Transform* wheel_ = nullptr;
  Transform* model_ = nullptr;
  Transform* shell_ = nullptr;
  Transform* driver_ = nullptr;
  FigureIK* driverIK_ = nullptr;
  bool driverShown_ = true;
  std::shared_ptr<Material> brakeLamp_;
  // Left and right: each side's own copy of the indicator material.
  Material* indicatorLamp_[2] = {nullptr, nullptr};
  bool indicatorLit_[2] = {false, false};
  Quaternion wheelRest_;
  float steer_ = 0.0f;
  bool inside_ = false;
  bool braking_ = false;
};

}  // namespace wh

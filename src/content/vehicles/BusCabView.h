// Keeps a bus's lamps and driver alive: the brake lamps glow while braking, each side's
// indicator lamps while their glows blink, and the driver's hands hold whichever steering wheel
// the bus's effects turn (the cab's from inside, the outside one otherwise). The views' parts
// and the needle are VehicleProperties'.
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

namespace wh {

class BusDriver;
class FigureIK;
class Torv_CarControllerV3;

class BusCabView : public Behaviour {
 public:
  bool BrakeLampsLit() const { return braking_; }
  bool IndicatorLit(int side) const { return indicatorLit_[side]; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void LightBrakes(bool on);
  void FollowIndicators();
  void HoldTheWheel();

  Torv_CarControllerV3* controller_ = nullptr;
  Transform* driver_ = nullptr;
  FigureIK* driverIK_ = nullptr;
  BusDriver* driverHands_ = nullptr;
  std::shared_ptr<Material> brakeLamp_;
  // Left and right: each side's own copy of the indicator material.
  Material* indicatorLamp_[2] = {nullptr, nullptr};
  bool indicatorLit_[2] = {false, false};
  bool braking_ = false;
};

}  // namespace wh

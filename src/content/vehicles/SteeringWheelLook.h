// The look of the on-screen wheel, built from plain shapes: a rim, a cross bar and a mark at the
// top. The wheel turns only its own image, so this turns the bar and moves the mark to follow.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace wh {

class Torv_UISteeringWheelController;

class SteeringWheelLook : public Behaviour {
 public:
  Ref<Torv_UISteeringWheelController> wheel;
  Ref<RectTransform> bar;
  Ref<RectTransform> mark;
  // Distance of the mark from the wheel's centre, canvas units.
  float markRadius = 150.0f;

 protected:
  void LateUpdate() override;
};

}  // namespace wh

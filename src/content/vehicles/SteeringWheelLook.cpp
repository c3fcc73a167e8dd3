/*
 * Each LateUpdate turns the bar by the wheel's angle and carries the mark round a circle; an unset
 * wheel, bar or mark is skipped.
 */
#include "content/vehicles/SteeringWheelLook.h"

#include <cmath>

#include "vehicle/Torv_UISteeringWheelController.h"

namespace wh {

void SteeringWheelLook::LateUpdate() {
  Torv_UISteeringWheelController* w = wheel.Get();
  if (!w) return;
  // Positive angles turn clockwise, as the wheel image does.
  const float angle = w->steeringWheelAngle;
  if (RectTransform* b = bar.Get()) b->transform->SetLocalEulerAngles({0.0f, 0.0f, -angle});
  if (RectTransform* m = mark.Get()) {
    const float radians = angle * Mathf::kDeg2Rad;
    // With radius 150, angle 0 gives (0, 150), the top, and 90 gives (150, 0), the right.
    m->anchoredPosition = {markRadius * std::sin(radians), markRadius * std::cos(radians)};
    m->transform->SetLocalEulerAngles({0.0f, 0.0f, -angle});
  }
}

}  // namespace wh

// The on-screen steering wheel: a finger turns it by the change of its angle around the wheel's
// centre, up to a lock each way; released, it returns to the centre at a fixed rate per physics
// step. Its input is the turn as a fraction of the lock, to two decimals.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "vehicle/DesktopBinding.h"

namespace wh {

class Torv_MobileButtons;

class Torv_UISteeringWheelController : public Behaviour {
 public:
  Ref<GameObject> steeringWheelObject;
  Ref<Image> steeringWheelTexture;
  // -1..1
  float input = 0.0f;
  float throttleInputSteeringModeOnly = 0.0f;
  // Degrees, positive clockwise.
  float steeringWheelAngle = 0.0f;
  float steeringWheelMaximumsteerAngle = 270.0f;
  // Degrees per physics step.
  float steeringWheelResetPosSpeed = 20.0f;
  // Screen pixels.
  float steeringWheelCenterDeadZoneRadius = 5.0f;
  Ref<RectTransform> steeringWheelRect;
  Ref<CanvasGroup> steeringWheelCanvasGroup;
  float steeringWheelTempAngle = 0.0f;
  float steeringWheelNewAngle = 0.0f;
  bool steeringWheelPressed = false;
  Vector2 steeringWheelCenter;
  Vector2 steeringWheelTouchPos;
  Ref<EventTrigger> eventTrigger;
  // Set in the scene; without it the wheel asks for the scene's mobile controls.
  Ref<Torv_MobileButtons> mobileButtons;
  bool steeringPressed = false;

  // Desktop play: keys or a stick turn the wheel towards their lock at `desktopTurnSpeed`
  // degrees per physics step; `desktopHold` keeps it held without turning it (the
  // steering-only parking drives while the wheel is held).
  DesktopBinding desktopLeft;
  DesktopBinding desktopRight;
  DesktopBinding desktopHold;
  float desktopTurnSpeed = 10.0f;

  // A finger (or a desktop binding) holds the wheel.
  bool isSteeringWheelPressed() const;

  // Two decimals, halves to even (0.125 -> 0.12, 0.375 -> 0.38).
  static float RoundToHundredths(float value);

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  void PointerDown(const PointerEventData& event);
  // -1..1 from the desktop bindings (right positive).
  float DesktopSteer() const;
};

}  // namespace wh

/*
 * Keeps a wheel angle in degrees and publishes it as a fraction of the lock. The pointer listeners
 * set up in Awake store the touch position and the pressed flag, and FixedUpdate does the turning,
 * so the speeds count per physics step. A finger takes precedence over the desktop bindings, and
 * the return to centre runs when neither steers. PointerDown has to set the centre and the
 * reference angle before a step sees the press, because turning is measured as the change since
 * the previous angle.
 */
#include "vehicle/Torv_UISteeringWheelController.h"

#include <cmath>

#include "vehicle/ControlTape.h"
#include "vehicle/Torv_MobileButtons.h"

namespace wh {

float Torv_UISteeringWheelController::RoundToHundredths(float value) {
  // Scaled in double so that a float such as 0.125 stays an exact half.
  const double scaled = static_cast<double>(value) * 100.0;
  double rounded = std::round(scaled);
  // std::round takes halves away from zero, so 12.5 would become 13. An exact half is halved to
  // 6.25, rounded to 6 and doubled to the even 12.
  if (std::fabs(scaled - std::trunc(scaled)) == 0.5) rounded = 2.0 * std::round(scaled / 2.0);
  return static_cast<float>(rounded / 100.0);
}

void Torv_UISteeringWheelController::Awake() {
  steeringWheelTexture = GetComponent<Image>();
  if (Image* image = steeringWheelTexture.Get()) {
    steeringWheelObject = image->gameObject;
    steeringWheelRect = image->GetComponent<RectTransform>();
    steeringWheelCanvasGroup = image->GetComponent<CanvasGroup>();
  }
  if (RectTransform* rect = steeringWheelRect.Get()) steeringWheelCenter = rect->ScreenPosition();
  eventTrigger = GetComponent<EventTrigger>();
  if (!eventTrigger) eventTrigger = gameObject->AddComponent<EventTrigger>();
  EventTrigger& trigger = *eventTrigger;
  trigger.AddListener(EventTriggerType::PointerDown, [this](const PointerEventData& e) {
    ControlTape::Report report({ControlTape::kWheelDown, e.position.x, e.position.y, e.pointerId});
    PointerDown(e);
  });
  // Several drags between two physics steps leave just the latest position, which is enough
  // because the step measures the whole change of angle.
  trigger.AddListener(EventTriggerType::Drag, [this](const PointerEventData& e) {
    ControlTape::Report report({ControlTape::kWheelDrag, e.position.x, e.position.y, e.pointerId});
    steeringWheelTouchPos = e.position;
  });
  trigger.AddListener(EventTriggerType::EndDrag, [this](const PointerEventData& e) {
    ControlTape::Report report({ControlTape::kWheelUp, e.position.x, e.position.y, e.pointerId});
    steeringWheelPressed = false;
  });
  trigger.AddListener(EventTriggerType::PointerUp, [this](const PointerEventData& e) {
    ControlTape::Report report({ControlTape::kWheelUp, e.position.x, e.position.y, e.pointerId});
    steeringWheelPressed = false;
  });
}

void Torv_UISteeringWheelController::PointerDown(const PointerEventData& event) {
  // The centre is taken again at each touch, so a resized window keeps the wheel true.
  if (RectTransform* rect = steeringWheelRect.Get()) steeringWheelCenter = rect->ScreenPosition();
  steeringWheelPressed = true;
  steeringWheelTouchPos = event.position;
  // Taking the finger's angle as the reference makes the wheel turn by later movement instead of
  // jumping to the touch.
  steeringWheelTempAngle =
      Vector2::Angle(Vector2::Up(), steeringWheelTouchPos - steeringWheelCenter);
}

// Equal amounts left and right cancel to zero, which FixedUpdate treats as no steering.
float Torv_UISteeringWheelController::DesktopSteer() const {
  return desktopRight.Amount() - desktopLeft.Amount();
}

// FixedUpdate tests the raw flag instead of this, so a wheel held by `desktopHold` alone still
// returns to the centre.
bool Torv_UISteeringWheelController::isSteeringWheelPressed() const {
  return steeringWheelPressed || DesktopSteer() != 0.0f ||
         (!desktopHold.Empty() && desktopHold.Held());
}

void Torv_UISteeringWheelController::FixedUpdate() {
  if (steeringWheelCanvasGroup && steeringWheelRect) {
    Torv_MobileButtons* mobile =
        mobileButtons ? mobileButtons.Get() : Torv_MobileButtons::Instance();
    // Without any mobile controls the wheel counts as the chosen scheme and stays visible.
    const bool wheelScheme = !mobile || mobile->SelectedMobileController ==
                                            Torv_MobileButtons::MobileController::SteeringWheel;
    if (!wheelScheme) {
      if (steeringWheelObject && steeringWheelObject->ActiveSelf()) {
        steeringWheelObject->SetActive(false);
        // Hiding the object can disable this component too; returning here keeps the last line
        // from writing the old turn over the zero set by OnDisable.
        if (!IsActiveAndEnabled()) return;
      }
    } else {
      if (steeringWheelObject && !steeringWheelObject->ActiveSelf())
        steeringWheelObject->SetActive(true);
      const float lock = steeringWheelMaximumsteerAngle;
      bool rotate = true;
      const float desktopSteer = DesktopSteer();
      if (steeringWheelPressed) {
        const Vector2 fromCentre = steeringWheelTouchPos - steeringWheelCenter;
        steeringWheelNewAngle = Vector2::Angle(Vector2::Up(), fromCentre);
        // Close to the centre a tiny movement is a large angle, so it turns nothing. The reference
        // angle below still advances, which avoids a jump when the finger leaves the zone.
        if (fromCentre.Magnitude() > steeringWheelCenterDeadZoneRadius) {
          const float turn = steeringWheelNewAngle - steeringWheelTempAngle;
          // The angle from straight up grows on both sides, so its change is negated left of the
          // centre. Clockwise from 30 to 40 on the right adds 10; clockwise from 40 to 30 on the
          // left also adds 10.
          steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? turn : -turn;
        }
        steeringWheelAngle = Mathf::Clamp(steeringWheelAngle, -lock, lock);
        steeringWheelTempAngle = steeringWheelNewAngle;
      } else if (desktopSteer != 0.0f) {
        // Half a stick with a lock of 270 aims at 135, reached from the centre in 14 steps of 10
        // degrees.
        steeringWheelAngle = Mathf::Clamp(
            Mathf::MoveTowards(steeringWheelAngle, desktopSteer * lock, desktopTurnSpeed), -lock,
            lock);
      } else if (!Mathf::Approximately(0.0f, steeringWheelAngle)) {
        // The last partial step snaps to zero, since a full one would overshoot and swing about
        // the centre. From 270 at 20 per step, 13 steps leave 10, and the next one ends it.
        if (std::fabs(steeringWheelAngle) < steeringWheelResetPosSpeed) {
          steeringWheelAngle = 0.0f;
          rotate = false;  // the image keeps its last turn for this step
        } else {
          steeringWheelAngle -= Mathf::Sign(steeringWheelAngle) * steeringWheelResetPosSpeed;
        }
      }
      if (rotate)
        steeringWheelRect->transform->SetLocalEulerAngles({0.0f, 0.0f, -steeringWheelAngle});
    }
  }
  // The lock must not be zero. A turn of 100 out of 270 gives 0.37.
  input = RoundToHundredths(steeringWheelAngle / steeringWheelMaximumsteerAngle);
}

// The angle is kept, so a wheel enabled again continues from where it stood.
void Torv_UISteeringWheelController::OnDisable() {
  steeringWheelPressed = false;
  input = 0.0f;
}

}  // namespace wh

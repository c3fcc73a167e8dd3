// Headlight flashing of a traffic car at the bus ahead.
#include "vehicle/HeadLightDippers.h"

#include "platform/packages/traffic/TrafficManager.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/packages/traffic/TrafficVehicleLights.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LensFlare.h"

namespace wh {

void HeadLightDippers::Awake() {
  _vehicleComponent = GetComponent<TrafficVehicle>();
  if (auto* lights = GetComponent<TrafficVehicleLights>()) frontLights = lights->frontLights;
}

void HeadLightDippers::Start() {
  if (!frontLights) return;
  if (frontLights->ChildCount() > 0) {
    // The first child's flare supplies the resting brightness that is later restored to all of
    // them; without one the default stays.
    if (auto* flare = frontLights->GetChild(0)->GetComponent<LensFlare>())
      frontLightFlareBrightness = flare->brightness;
  }
  _lightsOnStartState = frontLights->gameObject->ActiveSelf();
}

void HeadLightDippers::Update() {
  _timeToCheckIfPlayerAhead += Time::DeltaTime();
  if (_timeToCheckIfPlayerAhead < kCheckInterval) return;
  // Starting again from zero drops the overshoot: with 0.2 s frames the check runs every 0.6 s.
  _timeToCheckIfPlayerAhead = 0.0f;
  if (PlayerAhead()) {
    // The guard keeps a second routine from starting at each check while the bus stays ahead.
    if (!IsFlashing()) _headlightBlinkerCo = StartRoutine(FlashHeadlights());
  } else if (IsFlashing()) {
    StopFlashing();
  }
}

bool HeadLightDippers::PlayerAhead() const {
  const Transform* origin = _playerCheckRaycastOrigin ? _playerCheckRaycastOrigin : transform;
  RaycastHit hit;
  // The cast takes half extents, hence the 0.5. The identity rotation keeps the box aligned to the
  // world axes, whichever way the car faces.
  if (!Physics::BoxCast(origin->Position(), _boxSize * 0.5f, origin->Forward(), hit,
                        Quaternion::Identity(), kCheckDistance, _layerMask)) {
    return false;
  }
  // The tag is read from the root, so a hit on a child collider of the bus counts too. Only the
  // reported hit is tested.
  return hit.collider && hit.collider->transform->Root()->gameObject->tag == "Player";
}

void HeadLightDippers::StopFlashing() {
  // The routine may stop on either the dark or the bright step, so the flares are reset after it
  // ends.
  StopRoutine(_headlightBlinkerCo);
  SetFlares(frontLightFlareBrightness);
  if (frontLights) {
    const TrafficManager* traffic = TrafficManager::Instance;
    // The lights return to the traffic-wide setting, and go off when there is no manager.
    frontLights->gameObject->SetActive(traffic && traffic->allLightsOn);
  }
}

// A car put back in the pool mid-flash keeps no flash for its next appearance.
void HeadLightDippers::OnDisable() {
  StopRoutine(_headlightBlinkerCo);
  SetFlares(frontLightFlareBrightness);
}

void HeadLightDippers::SetFlares(float brightness) {
  if (!frontLights) return;
  for (Transform* child : frontLights->Children())
    if (auto* flare = child->GetComponent<LensFlare>()) flare->brightness = brightness;
}

// Loops until StopFlashing or OnDisable stops it. Brightness alternates 0, 1.5, 0 every 0.1 s,
// beginning dark.
Routine HeadLightDippers::FlashHeadlights() {
  if (frontLights) frontLights->gameObject->SetActive(true);
  float b = 0.0f;
  for (;;) {
    SetFlares(b);
    co_await WaitForSeconds(kFlashDelay);
    b = b == 0.0f ? kFlashBrightness : 0.0f;
  }
}

}  // namespace wh

/*
 * Fits a bus to the selected weather and time of day, then to whichever camera view is chosen.
 * Start reads the weather into _isRainyMode, which gates the rain objects and the spray check. A
 * view may be applied before Start has run, so the view code fetches the glass and the particle
 * effects itself when they are still unset. After that, each frame turns the speedometer needle
 * and, in rain, counts time towards the next spray check.
 */
#include "vehicle/VehicleProperties.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VParticleEffects.h"

namespace wh {
namespace {

// Parts that are unset are skipped, so a bus may lack any of them.
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// Reversing reads like driving forwards: 20 and -20 m/s both give -120 degrees. The needle stops
// at -280, reached at about 46.7 m/s.
float VehicleProperties::NeedleAngle(float speed) {
  return Mathf::Clamp(std::abs(speed) * -6.0f, -280.0f, 0.0f);
}

void VehicleProperties::Start() {
  _vehicle = GetComponent<Torv_CarControllerV3>();
  _isRainyMode = MainMenuManager::SelectedWeather == UiWeatherSelection::Weather::Rainy;
  vParticleEffects = GetComponent<VParticleEffects>();
  TakeGlass();
  ApplyWeather();
}

// Once: a view set before the first frame (a still picture) takes the glass itself.
void VehicleProperties::TakeGlass() {
  Renderer* body = vehicleBody.Get();
  if (glassMaterial || !body) return;
  glassMaterial = body->GetMaterial(static_cast<size_t>(glassMaterialIndex));
  if (glassMaterial) {
    // The alpha has to be saved before an interior view sets it to 0, or the exterior view would
    // have nothing to restore.
    orgGlassColorAlpha = glassMaterial->color.a;
  } else {
    Log::Warning("{}: the body has no material {} for the glass", gameObject->name,
                 glassMaterialIndex);
  }
}

void VehicleProperties::ApplyWeather() {
  const bool night =
      MainMenuManager::SelectedDayNightCycle != UiWeatherSelection::DayNightCycle::Day;
  // Any time of day other than Day counts as night. By day the headlight object keeps the state it
  // already has.
  if (night) Show(_headLightEffect, true);
  if (!_isRainyMode) return;
  // The spray check works on this list alone, so the day or night choice is made once, here.
  _fourWheelsRainPS = night ? _nightFourWheelsRainPS : _dayFourWheelsRainPS;
  for (const Ref<ParticleSystem>& ps : _fourWheelsRainPS)
    if (ps) ps->gameObject->SetActive(true);
  if (_rsPrefab) {
    _rainStuff = Engine::Current().Instantiate(_rsPrefab, Vector3::Zero(), Quaternion::Identity(),
                                               _busBodyParent.Get());
    // The local pose is reset after creation so that the rain sits exactly at the origin of
    // _busBodyParent and moves with it.
    if (GameObject* rain = _rainStuff.Get()) {
      rain->transform->SetLocalPosition(Vector3::Zero());
      rain->transform->SetLocalRotation(Quaternion::Identity());
    }
  }
}

void VehicleProperties::ApplyCamChangeSettings(int intCamCount) {
  const bool inside = intCamCount != 0;
  TakeGlass();
  if (glassMaterial) glassMaterial->color.a = inside ? 0.0f : orgGlassColorAlpha;
  Show(_rainStuff, inside);
  // The driver is hidden in the first interior view only; the exterior view (0) and the second
  // interior view (2) both show him.
  Show(_driver, intCamCount != 1);
  Show(_singleBusBody, inside);
  Show(_sideMirrors, inside);
  Show(_lights, !inside);
  Show(_exteriorBody, !inside);
  if (!vParticleEffects) vParticleEffects = GetComponent<VParticleEffects>();
  VParticleEffects* effects = vParticleEffects.Get();
  if (!effects) return;
  if (GameObject* wheel = _steeringInt.Get()) {
    // The parent of the interior wheel is switched, which takes everything else under that parent
    // with it.
    if (Transform* cab = wheel->transform->Parent()) cab->gameObject->SetActive(inside);
  }
  Show(_steerExt, !inside);
  // The effects must turn the wheel that is now visible, with that wheel's own range: 600 degrees
  // inside, 200 outside.
  const Ref<GameObject>& steered = inside ? _steeringInt : _steerExt;
  effects->steeringWheel = steered ? steered->transform : nullptr;
  effects->degreesOfRotation = inside ? kInteriorWheelDegrees : kExteriorWheelDegrees;
}

void VehicleProperties::RainSettingsForMirrors(std::shared_ptr<Material> left,
                                               std::shared_ptr<Material> right) {
  GameObject* mirrors = _sideMirrors.Get();
  if (!mirrors) return;
  const std::pair<const char*, std::shared_ptr<Material>*> sides[] = {{"LeftMirror", &left},
                                                                      {"RightMirror", &right}};
  for (const auto& [name, material] : sides) {
    Transform* mirror = mirrors->transform->Find(name);
    // A missing mirror, child or renderer ends as a null renderer, which logs a warning and still
    // lets the other side be handled.
    Transform* glass = mirror && mirror->ChildCount() > 0 ? mirror->GetChild(0) : nullptr;
    auto* renderer = glass ? glass->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) {
      Log::Warning("{}: no mirror glass under {}/{}", gameObject->name, mirrors->name, name);
      continue;
    }
    renderer->SetSharedMaterial(*material);
  }
}

void VehicleProperties::SetCamTargetYOffset(float offset) {
  // The offset is added to the current position, so calls add up: two calls with 0.5 raise the
  // node by 1.
  if (Transform* t = _camTargetY.Get()) t->SetPosition(t->Position() + t->Up() * offset);
}

void VehicleProperties::Update() {
  Torv_CarControllerV3* vehicle = _vehicle.Get();
  if (vehicle) {
    if (Transform* needle = _speedNeedle.Get()) {
      const Vector3 e = needle->LocalEulerAngles();
      needle->SetLocalEulerAngles({e.x, e.y, NeedleAngle(vehicle->m_speed)});
    }
  }
  if (!_isRainyMode) return;
  _delayInPSCheck += Time::DeltaTime();
  if (_delayInPSCheck < kSprayCheckDelay) return;
  // Time beyond the delay is dropped, not carried over: with frames of 0.03 s a check comes every
  // seventh frame, after 0.21 s.
  _delayInPSCheck = 0.0f;
  CheckWheelSpray();
}

// With both thresholds, a bus between 2.5 and 5 m/s (or reversing faster than 2.5 m/s) starts
// the spray at one check and lets it run out at the next.
void VehicleProperties::CheckWheelSpray() {
  const float speed = _vehicle ? _vehicle->m_speed : 0.0f;
  if (std::abs(speed) > kSprayOnSpeed && !_rainWheelPSActive) {
    _rainWheelPSActive = true;
    for (const Ref<ParticleSystem>& ps : _fourWheelsRainPS) {
      if (!ps) continue;
      // Looping is switched on again at every start because the stop below clears it.
      ps->looping = true;
      ps->Play();
    }
  } else if (speed <= kSprayOffSpeed && _rainWheelPSActive) {
    _rainWheelPSActive = false;
    for (const Ref<ParticleSystem>& ps : _fourWheelsRainPS)
      if (ps) ps->looping = false;
  }
}

}  // namespace wh

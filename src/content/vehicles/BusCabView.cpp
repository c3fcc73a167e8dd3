#include "content/vehicles/BusCabView.h"

#include <cmath>

#include "camera/Torv_Camera.h"
#include "content/people/FigureIK.h"
#include "platform/core/MathUtil.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VParticleEffects.h"

namespace wh {

float BusCabView::NeedleAngle(float speed) {
  return Mathf::Clamp(std::abs(speed) * -6.0f, -280.0f, 0.0f);
}

void BusCabView::Awake() {
  controller_ = GetComponent<Torv_CarControllerV3>();
  needle_ = transform->Find("Interior/Cab/Speedometer/Needle");
  wheel_ = transform->Find("Interior/Cab/SteeringWheel");
  model_ = transform->Find("Model");
  shell_ = transform->Find("Interior/Shell");
  driver_ = transform->Find("Interior/Driver");
  if (driver_) driverIK_ = driver_->GetComponent<FigureIK>();
  if (wheel_) wheelRest_ = wheel_->LocalRotation();
  if (Transform* brakes = transform->Find("Model/Lamps/BrakeLamps")) {
    if (auto* renderer = brakes->GetComponent<MeshRenderer>())
      brakeLamp_ = renderer->SharedMaterial();
  }
  const char* sides[] = {"Model/Lamps/IndicatorsLeft", "Model/Lamps/IndicatorsRight"};
  for (int side = 0; side < 2; ++side) {
    Transform* lamps = transform->Find(sides[side]);
    auto* renderer = lamps ? lamps->GetComponent<MeshRenderer>() : nullptr;
    if (renderer) indicatorLamp_[side] = renderer->GetMaterial(0);
  }
}

// A side's lamps glow while its first glow is lit.
void BusCabView::FollowIndicators() {
  const auto* effects = GetComponent<VParticleEffects>();
  if (!effects) return;
  const std::vector<LensFlare*>* flares[] = {&effects->leftIndicators, &effects->rightIndicators};
  for (int side = 0; side < 2; ++side) {
    const bool lit = !flares[side]->empty() && flares[side]->front()->brightness > 0.5f;
    if (lit == indicatorLit_[side]) continue;
    indicatorLit_[side] = lit;
    if (Material* m = indicatorLamp_[side]) {
      const Color c = m->color;
      m->emissionColor = lit ? Color(c.r * 1.5f, c.g * 1.5f, c.b * 1.5f, 1.0f) : Color::Black();
    }
  }
}

// 0 outside, 1 at the driver's seat, 2 in the second interior view.
int BusCabView::RigInteriorView() const {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Torv_Camera* rig = registry ? registry->activeCamera.Get() : nullptr;
  if (!rig || rig->orgTarget.Get() != transform) return 0;
  if (rig->mode == Torv_Camera::Mode::AttachTo) return 1;
  return rig->mode == Torv_Camera::Mode::AttachTo2nd ? 2 : 0;
}

void BusCabView::ShowDriver(bool shown) {
  driverShown_ = shown;
  if (driver_) driver_->gameObject->SetActive(shown);
}

void BusCabView::ShowInterior(bool inside) {
  inside_ = inside;
  if (model_) model_->gameObject->SetActive(!inside);
  if (shell_) shell_->gameObject->SetActive(inside);
}

void BusCabView::LightBrakes(bool on) {
  braking_ = on;
  if (!brakeLamp_) return;
  const Color c = brakeLamp_->color;
  brakeLamp_->emissionColor = on ? Color(c.r * 2.0f, c.g * 2.0f, c.b * 2.0f, 1.0f) : Color::Black();
}

void BusCabView::LateUpdate() {
  const int view = RigInteriorView();
  if ((view != 0) != inside_) ShowInterior(view != 0);
  // The driver's own eye sits in the driver's head.
  if ((view != 1) != driverShown_) ShowDriver(view != 1);
  FollowIndicators();
  if (!controller_) return;
  const bool braking = controller_->brakeInput > 0.05f;
  if (braking != braking_) LightBrakes(braking);
  if (needle_) {
    const Vector3 e = needle_->LocalEulerAngles();
    needle_->SetLocalEulerAngles({e.x, e.y, NeedleAngle(controller_->speed())});
  }
  if (wheel_) {
    const float max = controller_->maxSteerAngle;
    const float target =
        max > 0.0f ? degreesOfRotation * 0.5f * controller_->steerAngle() / max : 0.0f;
    steer_ = Mathf::Lerp(steer_, target, 2.0f * Time::DeltaTime());
    wheel_->SetLocalRotation(wheelRest_ * Quaternion::AngleAxis(steer_, Vector3::Up()));
    // The driver's hands follow the wheel as it stands now, whichever of the two ran first.
    if (driverIK_ && driverShown_) driverIK_->Solve();
  }
}

}  // namespace wh

#include "content/vehicles/BusCabView.h"

#include <cmath>

#include "camera/Torv_Camera.h"
#include "platform/core/MathUtil.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"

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
  if (wheel_) wheelRest_ = wheel_->LocalRotation();
  if (Transform* brakes = transform->Find("Model/Lamps/BrakeLamps")) {
    if (auto* renderer = brakes->GetComponent<MeshRenderer>())
      brakeLamp_ = renderer->SharedMaterial();
  }
}

bool BusCabView::RigIsInside() const {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Torv_Camera* rig = registry ? registry->activeCamera.Get() : nullptr;
  if (!rig || rig->orgTarget.Get() != transform) return false;
  return rig->mode == Torv_Camera::Mode::AttachTo || rig->mode == Torv_Camera::Mode::AttachTo2nd;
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
  const bool inside = RigIsInside();
  if (inside != inside_) ShowInterior(inside);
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
  }
}

}  // namespace wh

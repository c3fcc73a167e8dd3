#include "content/vehicles/BusCabView.h"

#include "content/people/FigureIK.h"
#include "content/vehicles/BusDriver.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VParticleEffects.h"

namespace wh {

void BusCabView::Awake() {
  controller_ = GetComponent<Torv_CarControllerV3>();
  driver_ = transform->Find("Interior/Driver");
  if (driver_) {
    driverIK_ = driver_->GetComponent<FigureIK>();
    driverHands_ = driver_->GetComponent<BusDriver>();
  }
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

void BusCabView::LightBrakes(bool on) {
  braking_ = on;
  if (!brakeLamp_) return;
  const Color c = brakeLamp_->color;
  brakeLamp_->emissionColor = on ? Color(c.r * 2.0f, c.g * 2.0f, c.b * 2.0f, 1.0f) : Color::Black();
}

// Both wheels share one rest pose, so the hands' grip carries over from one to the other. The
// effects have turned the wheel in this frame's update; the hands follow it as it stands now.
void BusCabView::HoldTheWheel() {
  if (!driver_ || !driver_->gameObject->ActiveSelf()) return;
  const auto* effects = GetComponent<VParticleEffects>();
  if (driverHands_ && effects && effects->steeringWheel)
    driverHands_->steeringWheel = effects->steeringWheel;
  if (driverIK_) driverIK_->Solve();
}

void BusCabView::LateUpdate() {
  FollowIndicators();
  HoldTheWheel();
  if (!controller_) return;
  const bool braking = controller_->brakeInput > 0.05f;
  if (braking != braking_) LightBrakes(braking);
}

}  // namespace wh

/*
 * Trigger events count the bus's colliders and switch a per-frame check on and off; the check
 * measures position and heading and takes an aligned or a not-aligned branch. The branches share a
 * latch that gives the cues once per alignment and a handle that marks a fill as started. The fill
 * routine runs across frames beside the check, which can stop it, and at its end brakes the bus,
 * turns the camera and reports completion.
 */
#include "parking/ParkingSpot.h"

#include <algorithm>

#include "camera/Torv_Camera.h"
#include "parking/ParkingLevelLinks.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void ShowGearPrompt(bool shown) {
  if (Torv_MobileButtons* controls = Torv_MobileButtons::Instance())
    Show(controls->_setParkingGearUI, shown);
}

Image* ParkingLogo() {
  ParkingModeGPManager* manager = ParkingModeGPManager::Instance();
  return manager ? manager->_parkingImg.Get() : nullptr;
}

ParkingLevelLinks* LevelManager() {
  ParkingLevelLinks* links = ParkingLevelLinks::Instance();
  return links && links->HasLevelManager() ? links : nullptr;
}

bool IsPlayerVehicle(const Collider* collider) {
  return collider->gameObject->layer ==
         Engine::Current().GetLayers().NameToLayer(ParkingSpot::kPlayerVehicleLayer);
}

}  // namespace

// Both limits are strict, and the sign of the dot product only tells nose-in from tail-in: 1 m
// with -0.98 is aligned, 1 m with 0.9 is not, nor is exactly 2.5 m.
bool ParkingSpot::IsAligned(float distance, float dotProduct) {
  const double dot = dotProduct;
  return distance < kAlignedDistance && (dot < -kAlignedDot || dot > kAlignedDot);
}

void ParkingSpot::OnTriggerEnter(Collider* other) {
  if (!IsPlayerVehicle(other)) return;
  ++_collidersInside;
  _interactingVehicle = other->transform->Root();
  _startCheckingVehicleAngle = true;
  Show(_parkingSign, false);
}

void ParkingSpot::OnTriggerExit(Collider* other) {
  if (!IsPlayerVehicle(other)) return;
  // With two colliders inside, the first exit leaves 1 and returns early, and the second reaches 0
  // and ends the check. The floor keeps an unmatched exit from making the count negative and
  // spoiling the next entry.
  _collidersInside = std::max(0, _collidersInside - 1);
  if (_collidersInside > 0) return;
  // The markings, the cues given and a running fill keep their state until the next entry.
  _interactingVehicle = other->transform->Root();
  _startCheckingVehicleAngle = false;
  Show(_parkingSign, true);
}

void ParkingSpot::Update() {
  if (!_startCheckingVehicleAngle || !_interactingVehicle) return;
  Transform* bus = _interactingVehicle.Get();
  _dotProduct = Vector3::Dot(transform->Forward(), bus->Forward());
  _distance = Vector3::Distance(transform->Position(), bus->Position());
  if (IsAligned(_distance, _dotProduct)) {
    WhileAligned();
  } else {
    WhileNotAligned();
  }
}

void ParkingSpot::WhileAligned() {
  Show(_greenPakringVisuals, true);
  Show(_redParkingVisuals, false);
  if (!_runOnce) {
    _runOnce = true;
    if (ParkingLevelLinks* links = ParkingLevelLinks::Instance()) links->PlayReadyToParkSound();
    ShowGearPrompt(true);
  }
  Torv_MobileButtons* controls = Torv_MobileButtons::Instance();
  // This is reached every frame while aligned, so the handle test keeps a second fill from
  // starting over the first. An input other than exactly 0 stops a started fill instead.
  if (controls && controls->gearButton && controls->gearButton->input == 0.0f) {
    Show(controls->_setParkingGearUI, false);
    if (!_fillParkingLogoUICo) _fillParkingLogoUICo = StartRoutine(FillParkingLogoUI());
  } else if (_fillParkingLogoUICo) {
    StopFill();
    ShowGearPrompt(true);
  }
}

void ParkingSpot::WhileNotAligned() {
  // The latch hides the prompt once, on the change out of alignment, and re-arms the sound and
  // prompt for the next one.
  if (_runOnce) {
    _runOnce = false;
    ShowGearPrompt(false);
  }
  Show(_greenPakringVisuals, false);
  Show(_redParkingVisuals, true);
  if (_fillParkingLogoUICo) StopFill();
}

void ParkingSpot::StopFill() {
  StopRoutine(_fillParkingLogoUICo);
  _fillParkingLogoUICo = {};
  if (Image* logo = ParkingLogo()) logo->gameObject->SetActive(false);
}

Routine ParkingSpot::FillParkingLogoUI() {
  Ref<Image> logo = ParkingLogo();
  if (!logo) co_return;
  logo->SetFillAmount(0.0f);
  logo->gameObject->SetActive(true);
  float spent = 0.0f;
  while (spent < kFillSeconds) {
    spent += Time::DeltaTime();
    // The image is tested again each frame because it can go away while the routine is suspended.
    // After 0.5 s the fill is 0.25; the clamp absorbs the last frame's overshoot.
    if (logo) logo->SetFillAmount(std::clamp(spent / kFillSeconds, 0.0f, 1.0f));
    co_await NextFrame();
  }
  if (logo) logo->gameObject->SetActive(false);
  ParkingLevelLinks* level = LevelManager();
  if (!level) co_return;
  level->UpdateUIOnTerminal(false);
  GameObject* bus = level->LevelActiveBus();
  if (bus) {
    if (auto* input = bus->GetComponent<VehicleInput>()) input->ApplyExternalBrakes(1.0f);
  }
  level->StopCommercialBreak();
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (registry) {
    if (Torv_Camera* camera = registry->activeCamera.Get()) {
      camera->SetCameraToMode(Torv_Camera::Mode::MouseOrbit);
      camera->mouseOrbit.DragInstant({kEndViewYaw, kEndViewPitch}, bus ? bus->transform : nullptr);
    }
    co_await WaitForSeconds(kEndViewSeconds);
    // The level manager is looked up anew because the pointer fetched before the wait may no
    // longer hold.
    if (ParkingLevelLinks* still = LevelManager()) still->LevelCompleted();
  } else {
    level->LevelCompleted();
  }
}

}  // namespace wh

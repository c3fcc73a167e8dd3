/*
 * Brings a bus from the start of a stop's approach to rest in its bay. ParkMe stores the two
 * poses, and StartParking halts the bus, moves it to the start and sets it rolling. The guidance
 * triggers then call PerformCollisionsWhileAutoParking with steps 1 to 4; the fourth brakes and
 * starts FinishParking, which slides and turns the bus before reporting to the BusTerminalManager.
 * The throttle and brake strengths used on the way are chosen once, in Awake, from the selected
 * mode.
 */
#include "transport/AutoParkMe.h"

#include <limits>

#include "camera/Torv_Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "state/MainMenuManager.h"
#include "transport/BusTerminalManager.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

// The approach rolls off straight at half throttle.
constexpr float kRollOffThrottle = 0.5f;
constexpr float kFullThrottle = 1.0f;
// Orbit angles beyond the bus's yaw, and the pitch: ahead at the start, then looking back
// over the bay as the bus brakes.
constexpr float kStartOrbitYaw = 20.0f;
constexpr float kBrakingOrbitYaw = -155.0f;
constexpr float kOrbitPitch = 20.0f;

Torv_UIController* GearButton() {
  Torv_MobileButtons* buttons = Torv_MobileButtons::Instance();
  return buttons ? buttons->gearButton.Get() : nullptr;
}

}  // namespace

void AutoParkMe::Awake() {
  if (!_vehicleInput) _vehicleInput = GetComponent<VehicleInput>();
  _autoParkSpeedUsed = 0.0f;
  _autoParkBrakeUsed = 0.0f;
  // In modes other than the two pick-and-drop ones both values stay 0, so steps 1 and 2 get only
  // the trigger's boost as throttle and step 4 asks for a brake of 0.
  if (MainMenuManager::SelectedMode == UiModeSelection::Modes::OffroadPickDrop) {
    _autoParkSpeedUsed = _autoParkSpeedOffroad;
    _autoParkBrakeUsed = _autoParkBrakeOffroad;
  } else if (MainMenuManager::SelectedMode == UiModeSelection::Modes::CityPickDrop) {
    _autoParkSpeedUsed = _autoParkSpeed;
    _autoParkBrakeUsed = _autoParkBrake;
  }
}

void AutoParkMe::ParkMe(Transform* parkingStartSpot, Transform* parkingSpot) {
  if (Torv_UIController* gear = GearButton()) gear->ResetGear();
  if (updateUIOnTerminal) updateUIOnTerminal(false);
  _parkingStartSpot = parkingStartSpot;
  _parkingSpot = parkingSpot;
  StartParking();
}

void AutoParkMe::StartParking() {
  if (Torv_UIController* gear = GearButton()) gear->SetGearStateExternally(true);
  if (!_vehicleInput) _vehicleInput = GetComponent<VehicleInput>();
  VehicleInput* input = _vehicleInput.Get();
  // Holds the bus while it is stopped and moved; the matching call with 0 below must come before
  // the roll-off throttle can take effect.
  if (input) input->ApplyExternalBrakes(std::numeric_limits<float>::infinity());
  // A new pose alone would leave the bus with the speed and spin it arrived with.
  if (auto* body = GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
  }
  if (trafficRemover) trafficRemover->SetActive(true);
  // Without a start spot the bus rolls off from where it stands.
  if (_parkingStartSpot) {
    Place(_parkingStartSpot->Position(), _parkingStartSpot->Rotation());
  }
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (Torv_Camera* rig = registry ? registry->activeCamera.Get() : nullptr) {
    rig->SetCameraToMode(Torv_Camera::Mode::MouseOrbit);
  }
  if (input) {
    input->ApplyExternalBrakes(0.0f);
    input->ApplyExternalInput(0.0f, kRollOffThrottle, true);
  }
  TurnOrbitCamera(kStartOrbitYaw, kOrbitPitch);
}

void AutoParkMe::TurnOrbitCamera(float yawBeyondBus, float pitch) {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (Torv_Camera* rig = registry ? registry->activeCamera.Get() : nullptr) {
    rig->mouseOrbit.DragInstant({yawBeyondBus, pitch}, transform);
  }
}

void AutoParkMe::PerformCollisionsWhileAutoParking(int num, float turnValue, float speedBooster) {
  VehicleInput* input = _vehicleInput.Get();
  // Steps 1 and 2 add the trigger's boost to the mode's throttle, so 0.4 with a boost of 0.1 gives
  // 0.5. Step 3 ignores the boost and step 4 cuts the throttle before braking. Other numbers, from
  // a longer chain, change nothing.
  switch (num) {
    case 1:
    case 2:
      if (input) input->ApplyExternalInput(turnValue, _autoParkSpeedUsed + speedBooster, true);
      break;
    case 3:
      if (input) input->ApplyExternalInput(turnValue, kFullThrottle, true);
      break;
    case 4:
      if (input) {
        input->ApplyExternalInput(turnValue, 0.0f, false);
        input->ApplyExternalBrakes(_autoParkBrakeUsed);
      }
      TurnOrbitCamera(kBrakingOrbitYaw, kOrbitPitch);
      RestartRoutine(_finishParkingCo, FinishParking());
      break;
    default:
      break;
  }
}

// Through the body when there is one: a transform moved between physics steps would be
// overwritten by the body's interpolated pose before the frame is drawn.
void AutoParkMe::Place(const Vector3& position, const Quaternion& rotation) {
  transform->SetPositionAndRotation(position, rotation);
  if (auto* body = GetComponent<Rigidbody>()) body->SetPosition(position);
}

Routine AutoParkMe::FinishParking() {
  // Gives the brakes from step 4 time to stop the bus before its pose is moved directly.
  co_await WaitForSeconds(kSettleSeconds);
  // The spot's ground point at the bus's own height: the slide never lifts or lowers the bus.
  auto level = [this] {
    // Reads _parkingSpot unchecked, so a call is valid only after the loop condition has tested
    // the spot in the same frame.
    Vector3 spot = _parkingSpot->Position();
    spot.y = transform->Position().y;
    return spot;
  };
  // At 1 m/s with a 1 m tolerance, a bus halted 3 m away slides for about two seconds and ends
  // about 1 m from the spot. The heading is kept until this loop is done.
  while (_parkingSpot && Vector3::Distance(transform->Position(), level()) > kCloseEnough) {
    Place(Vector3::MoveTowards(transform->Position(), level(), Time::DeltaTime() * kSlideSpeed),
          transform->Rotation());
    co_await NextFrame();
  }
  // At 5 degrees per second, a bus 11 degrees off needs about two seconds to come within 1 degree.
  while (_parkingSpot &&
         Quaternion::Angle(transform->Rotation(), _parkingSpot->Rotation()) > kAlignedDegrees) {
    Place(transform->Position(),
          Quaternion::RotateTowards(transform->Rotation(), _parkingSpot->Rotation(),
                                    Time::DeltaTime() * kTurnSpeed));
    co_await NextFrame();
  }
  // Also reached when the spot is missing, because both loops then end at once; the door cycle can
  // still begin.
  if (BusTerminalManager* manager = BusTerminalManager::Instance()) {
    manager->BusReachedAtTerminal();
  }
}

}  // namespace wh

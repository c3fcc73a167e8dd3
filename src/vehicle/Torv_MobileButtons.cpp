/*
 * Turns the panel's touch controls into driving commands. Start settles the steering scheme, from
 * the store or fixed to the wheel in the steering-only mode. Each Update then runs UpdateScheme,
 * which shows the controls of the scheme and reads its steering, reads the pedals, and lets
 * FeedTorv copy the results into `inputs`. The steering sources are separate fields that FeedTorv
 * adds up, so SelectScheme has to zero them at every switch. The door, camera, reset and indicator
 * presses bypass that record and act directly on the bus, the rig or the registry.
 */
#include "vehicle/Torv_MobileButtons.h"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "services/AnalyticsInitializer.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"
#include "vehicle/BusDoorCycle.h"
#include "vehicle/CameraRigControls.h"
#include "vehicle/ControlTape.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_Settings.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/Torv_UISteeringWheelController.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

// Gives the object that owns a control, or null for an empty reference. The GameObject overload
// returns the object itself, which lets Show and Shown take either kind.
template <typename T>
GameObject* ObjectOf(const Ref<T>& ref) {
  T* target = ref.Get();
  return target ? target->gameObject : nullptr;
}

GameObject* ObjectOf(const Ref<GameObject>& ref) {
  return ref.Get();
}

// SetActive is called only when the state differs, so UpdateScheme can ask for the same layout
// every frame. An empty reference is ignored.
template <typename R>
void Show(const R& ref, bool show) {
  if (GameObject* object = ObjectOf(ref); object && object->ActiveSelf() != show) {
    object->SetActive(show);
  }
}

// False both for a hidden control and for an unassigned one, so a caller that must tell them apart
// tests the reference first, as UpdateScheme does.
template <typename R>
bool Shown(const R& ref) {
  GameObject* object = ObjectOf(ref);
  return object && object->ActiveSelf();
}

// An unassigned control reads as 0, so Update can add up optional controls without checking each.
float InputOf(const Ref<Torv_UIController>& control) {
  Torv_UIController* c = control.Get();
  return c ? c->input : 0.0f;
}

RectTransform* RectOf(const Ref<Torv_UIController>& control) {
  GameObject* object = ObjectOf(control);
  return object ? object->GetComponent<RectTransform>() : nullptr;
}

Transform* PlayerBus() {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  return registry ? registry->activePlayerVehicle.Get() : nullptr;
}

CameraRigControls* PlayerCameraRig() {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  return registry ? registry->ActiveCameraControls() : nullptr;
}

// The whole text has to be one int: "12" gives 12, while "12a", an empty text or a number too
// large for int gives nullopt.
std::optional<int> ReadInt(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct PressableControl {
  std::string_view name;
  Ref<Torv_UIController> Torv_MobileButtons::*control;
};
// The one table behind all three name lookups, so a control added here is known to each of them.
// The steering wheel cannot be listed, as its reference has another type.
constexpr PressableControl kPressable[] = {
    {"press.gas", &Torv_MobileButtons::gasButton},
    {"press.gradual-gas", &Torv_MobileButtons::gradualGasButton},
    {"press.brake", &Torv_MobileButtons::brakeButton},
    {"press.left", &Torv_MobileButtons::leftButton},
    {"press.right", &Torv_MobileButtons::rightButton},
    {"press.handbrake", &Torv_MobileButtons::handbrakeButton},
    {"press.boost", &Torv_MobileButtons::NOSButton},
    {"press.boost-wheel", &Torv_MobileButtons::NOSButtonSteeringWheel},
    {"press.gear", &Torv_MobileButtons::gearButton},
};

}  // namespace

std::string_view Torv_MobileButtons::PressName(const Torv_UIController* control) const {
  for (const PressableControl& p : kPressable) {
    // Without the null test, a null control would match the first unassigned field and get that
    // field's name.
    if (control && (this->*p.control).Get() == control) return p.name;
  }
  return {};
}

bool Torv_MobileButtons::IsPressName(std::string_view name) {
  for (const PressableControl& p : kPressable) {
    if (p.name == name) return true;
  }
  return false;
}

// Null means either an unknown name or a known one whose control is not assigned; IsPressName
// tells the two apart.
Torv_UIController* Torv_MobileButtons::ControlByPressName(std::string_view name) const {
  for (const PressableControl& p : kPressable) {
    if (p.name == name) return (this->*p.control).Get();
  }
  return nullptr;
}

std::string_view Torv_MobileButtons::Name(MobileController scheme) {
  switch (scheme) {
    case MobileController::SteeringWheel:
      return "SteeringWheel";
    case MobileController::TouchScreen:
      return "TouchScreen";
    case MobileController::Gyro:
      return "Gyro";
  }
  // Reached only by a value outside the enum, which a cast from int can produce.
  return "SteeringWheel";
}

Torv_MobileButtons* Torv_MobileButtons::Instance() {
  if (Torv_MobileButtons* registered = instance_.Get()) return registered;
  // Candidates are tried in the order they woke. The active and destroy-request tests apply only
  // to this search; a panel already registered is returned without them.
  for (const Ref<Torv_MobileButtons>& candidate : awake_) {
    Torv_MobileButtons* found = candidate.Get();
    if (found && !found->IsDestroyRequested() && found->gameObject->ActiveInHierarchy()) {
      instance_ = found;
      return found;
    }
  }
  return nullptr;
}

const Torv_Settings* Torv_MobileButtons::TorvSettings() {
  if (!TorvSettingsInstance) TorvSettingsInstance = Torv_Settings::Instance();
  return TorvSettingsInstance;
}

void Torv_MobileButtons::Awake() {
  awake_.emplace_back(this);
}

void Torv_MobileButtons::OnDestroy() {
  // Also drops entries whose panel is already gone, so the list does not gather dead references.
  std::erase_if(awake_, [this](const Ref<Torv_MobileButtons>& r) { return !r || r.Get() == this; });
  // Only the registered panel clears the registration; destroying another one leaves it in place.
  if (instance_.Get() == this) instance_.Reset();
}

void Torv_MobileButtons::Start() {
  // Must be read before the first Update, because the tilt scheme moves the pedal away from this
  // place.
  if (RectTransform* brake = RectOf(brakeButton)) orgBrakeButtonPos = brake->anchoredPosition;
  if (Transform* bus = PlayerBus())
    activePlayer = bus->gameObject->GetComponent<Torv_CarControllerV3>();
  _isSteerOnlyMode = MainMenuManager::SelectedMode == UiModeSelection::Modes::SteeringOnlyParking;
  if (_isSteerOnlyMode) {
    // The wheel alone, neither stored nor logged: this mode never touches "Controls".
    SelectScheme(0);
    // The pedals are not needed here, since Update derives gas and brake from the wheel being
    // held. UpdateScheme does not show them again.
    Show(gasButton, false);
    Show(brakeButton, false);
    Show(_controlChangeBtn, false);
    return;
  }
  // A first run without a stored choice gets 0, the wheel. A stored number out of range is
  // corrected and written back by the call.
  ChangeControlFunc(Engine::Current().Store().GetInt(ProgressStore::kControls, 0));
}

// Expects a count from 0 to 2, since the cast at the end does not check it; ChangeControlFunc does
// the checking for its callers.
void Torv_MobileButtons::SelectScheme(int count) {
  _controlCount = count;
  if (GameObject* icons = _controlChangeBtn.Get()) {
    for (size_t i = 0, n = icons->ChildObjectCount(); i < n; ++i)
      icons->ChildObject(i)->SetActive(false);
    // With fewer icons than schemes, a scheme without an icon leaves them all hidden.
    if (static_cast<size_t>(count) < icons->ChildObjectCount()) {
      icons->ChildObject(static_cast<size_t>(count))->SetActive(true);
    }
  }
  // UpdateScheme refreshes only the current scheme's source. A left button held at 1 during a
  // switch to the wheel would otherwise keep adding -1 to the steering.
  steeringWheelInput = leftInput = rightInput = gyroInput = joystickInput = 0.0f;
  SelectedMobileController = static_cast<MobileController>(count);
}

void Torv_MobileButtons::ChangeControlFunc(int count) {
  // Built before the range check, so it carries the number asked for: 7 is reported as 7 but
  // stored as 0.
  ControlTape::Report report({ControlTape::kControlsTo, 0.0f, 0.0f, count});
  if (count < 0 || count >= kMobileControllerCount) {
    Log::Warning(
        "Unknown control scheme {} (0 steering wheel, 1 buttons, 2 tilt); using the steering wheel",
        count);
    count = 0;
  }
  Engine::Current().Store().SetInt(ProgressStore::kControls, count);
  SelectScheme(count);
  AnalyticsInitializer::LogEventIfReady(
      fmt::format("User_Slctd_Cntrl_{}", Name(SelectedMobileController)));
}

void Torv_MobileButtons::Changecontrol() {
  ControlTape::Report report({ControlTape::kNextControls});
  // Steps 0, 1, 2 and back to 0.
  ChangeControlFunc((_controlCount + 1) % kMobileControllerCount);
}

void Torv_MobileButtons::Update() {
  // Comes first so that FeedTorv adds up this frame's steering, not the last one's.
  UpdateScheme();
  if (_isSteerOnlyMode) {
    if (Torv_UISteeringWheelController* wheel = steeringWheel.Get()) {
      // Holding the wheel means full gas and letting go means full brake. Without a wheel both
      // keep their last values.
      const bool held = wheel->isSteeringWheelPressed();
      throttleInput = held ? 1.0f : 0.0f;
      brakeInput = held ? 0.0f : 1.0f;
    }
  } else {
    throttleInput = InputOf(gasButton) + InputOf(gradualGasButton);
    brakeInput = InputOf(brakeButton);
  }
  handbrakeInput = InputOf(handbrakeButton);
  gearInput = InputOf(gearButton);
  // Both boost buttons feed one value, so 1 + 1 is cut to 1.
  boostInput = Mathf::Clamp(InputOf(NOSButton) + InputOf(NOSButtonSteeringWheel), 0.0f, 1.0f);
  FeedTorv();
}

void Torv_MobileButtons::UpdateScheme() {
  switch (SelectedMobileController) {
    case MobileController::SteeringWheel:
      gyroInput = 0.0f;
      // The wheel being hidden marks the arrival from another scheme. Only then is the brake pedal
      // put back, so its position is not rewritten each frame.
      if (steeringWheel && !Shown(steeringWheel)) {
        Show(steeringWheel, true);
        if (RectTransform* brake = RectOf(brakeButton)) brake->anchoredPosition = orgBrakeButtonPos;
      }
      Show(NOSButton, false);
      Show(NOSButtonSteeringWheel, canUseNos);
      Show(leftButton, false);
      Show(rightButton, false);
      if (steeringWheel) steeringWheelInput = steeringWheel->input;
      break;
    case MobileController::Gyro: {
      const float tilt = Input::Acceleration().x * Torv_Settings::GyroSensitivity(TorvSettings());
      // Smooths the tilt by closing a share of the gap each frame. At 0.02 s the share is 0.1, so
      // a steady tilt of 1 gives 0.1, then 0.19.
      gyroInput = Mathf::Lerp(gyroInput, tilt, Time::DeltaTime() * 5.0f);
      RectTransform* brake = RectOf(brakeButton);
      RectTransform* left = RectOf(leftButton);
      // The brake takes the place of the left button, which is hidden in this scheme. Screen
      // positions are used because anchored ones depend on each control's own anchors.
      if (brake && left) brake->SetScreenPosition(left->ScreenPosition());
      Show(steeringWheel, false);
      Show(NOSButton, canUseNos);
      Show(leftButton, false);
      Show(rightButton, false);
      break;
    }
    case MobileController::TouchScreen:
      gyroInput = 0.0f;
      Show(steeringWheel, false);
      Show(NOSButton, canUseNos);
      // A hidden left button marks the arrival here. The brake may be standing in its place after
      // the tilt scheme, so it moves back before the button appears.
      if (leftButton && !Shown(leftButton)) {
        if (RectTransform* brake = RectOf(brakeButton)) brake->anchoredPosition = orgBrakeButtonPos;
        Show(leftButton, true);
      }
      Show(rightButton, true);
      leftInput = InputOf(leftButton);
      rightInput = InputOf(rightButton);
      break;
  }
}

void Torv_MobileButtons::FeedTorv() {
  // Without a player bus the record keeps its last values.
  if (!PlayerBus()) return;
  inputs.throttleInput = throttleInput;
  inputs.brakeInput = brakeInput;
  inputs.handbrakeInput = handbrakeInput;
  inputs.boostInput = boostInput;
  inputs.gearInput = gearInput;
  // Not clamped: the controller's steering clamps the angle.
  inputs.steerInput = joystickInput + gyroInput + steeringWheelInput + (rightInput - leftInput);
}

// Button numbers start at 1 while the registry's enum starts at 0, hence the switch instead of a
// cast. Pressing 1, 2, 2 sends left, right, off.
void Torv_MobileButtons::IndicatorPress(int ind) {
  ControlTape::Report report({ControlTape::kIndicator, 0.0f, 0.0f, ind});
  // Instance creates a registry when none is found, so no null test is needed.
  Torv_SceneManager* registry = Torv_SceneManager::Instance();
  using Indicator = Torv_SceneManager::Indicator;
  if (ind == previouslyPlayingInd) {
    previouslyPlayingInd = 0;
    registry->GetIndicatorInput(Indicator::off);
    return;
  }
  // Remembered before the number is checked: an unknown 7 logs a warning, and a second 7 sends
  // off.
  previouslyPlayingInd = ind;
  switch (ind) {
    case 1:
      registry->GetIndicatorInput(Indicator::left);
      break;
    case 2:
      registry->GetIndicatorInput(Indicator::right);
      break;
    case 3:
      registry->GetIndicatorInput(Indicator::all);
      break;
    default:
      Log::Warning("Indicator button {} is none of 1 left, 2 right, 3 hazard", ind);
      break;
  }
}

void Torv_MobileButtons::OpenBusDoors() {
  ControlTape::Report report({ControlTape::kDoor});
  if (BusDoorCycle* cycle = BusDoorCycle::Instance()) cycle->DoorBtnPressed();
}

// The first child is shown for open doors and the second for closed ones; a missing child is
// skipped.
void Torv_MobileButtons::ActiveBusDoorBtn(bool open) {
  GameObject* door = BusDoorBtn.Get();
  if (!door) return;
  door->SetActive(true);
  if (door->ChildObjectCount() > 0) door->ChildObject(0)->SetActive(open);
  if (door->ChildObjectCount() > 1) door->ChildObject(1)->SetActive(!open);
}

void Torv_MobileButtons::ChangeCam() {
  ControlTape::Report report({ControlTape::kCamera});
  CameraRigControls* rig = PlayerCameraRig();
  if (!rig) return;
  // The camera moves on even when there is no counter text; only the number and the hint then stay
  // as they were.
  const int32_t view = rig->NextCameraMode();
  if (Text* count = _activeCamCoutnTxt.Get()) {
    count->text = std::to_string(view);
    if (std::optional<int> shown = ReadInt(count->text)) {
      Show(_360Label, false);
      if (*shown == 2) Show(_360Label, true);
    }
  }
}

void Torv_MobileButtons::ResetCamera() {
  ControlTape::Report report({ControlTape::kCameraReset});
  CameraRigControls* rig = PlayerCameraRig();
  if (!rig) return;
  // Smooth follow, the camera change and the view counter back at 1, in one call of the rig.
  const int32_t view = rig->ResetCameraMode();
  if (Text* count = _activeCamCoutnTxt.Get()) count->text = std::to_string(view);
}

void Torv_MobileButtons::ResetPlayerVehicle() {
  ControlTape::Report report({ControlTape::kVehicleReset});
  Transform* bus = PlayerBus();
  if (!bus) return;
  // Kept in a field so that ReenableAfterReset releases the same vehicle's brakes, even if the
  // player has changed buses during the wait.
  _vehicleInput = bus->gameObject->GetComponent<VehicleInput>();
  // Upright at its heading, 2 m up, at rest; a bus out of the world goes back to where it last
  // stood on its wheels.
  if (auto* controller = bus->gameObject->GetComponent<Torv_CarControllerV3>()) {
    controller->PlaceUpright(kResetLift);
  } else {
    // Only the heading survives: angles of (20, 90, 180) become (0, 90, 0).
    bus->SetRotation(Quaternion::Euler(0.0f, bus->EulerAngles().y, 0.0f));
    bus->SetPosition(bus->Position() + Vector3::Up() * kResetLift);
    if (auto* body = bus->gameObject->GetComponent<Rigidbody>()) {
      // Clears leftover motion, so the lifted bus does not carry on its slide or spin.
      body->SetVelocity(Vector3::Zero());
      body->SetAngularVelocity(Vector3::Zero());
    }
  }
  if (VehicleInput* input = _vehicleInput.Get()) {
    // Holds the bus still until ReenableAfterReset sets the external brake back to 0.
    input->ApplyExternalBrakes(std::numeric_limits<float>::infinity());
  }
  RestartRoutine(_resetInvoke, ReenableAfterReset());
  Show(ResetBtn, false);
}

Routine Torv_MobileButtons::ReenableAfterReset() {
  co_await WaitForSeconds(kResetHoldSeconds);
  Show(ResetBtn, true);
  // Looked up again after the wait, as the vehicle may be gone by then.
  if (VehicleInput* input = _vehicleInput.Get()) input->ApplyExternalBrakes(0.0f);
}

void Torv_MobileButtons::DisableButtons() {
  for (auto* control : {&gasButton, &gradualGasButton, &leftButton, &rightButton, &brakeButton,
                        &handbrakeButton, &NOSButton, &NOSButtonSteeringWheel, &gearButton}) {
    Show(*control, false);
  }
  Show(steeringWheel, false);
}

// Shows the steering controls of every scheme at once; the next UpdateScheme hides the wheel or
// the side buttons that the current scheme does not use.
void Torv_MobileButtons::EnableButtons() {
  for (auto* control : {&gasButton, &leftButton, &rightButton, &brakeButton, &handbrakeButton}) {
    Show(*control, true);
  }
  Show(steeringWheel, true);
  Show(NOSButton, canUseNos);
  Show(NOSButtonSteeringWheel, canUseNos);
}

bool Torv_MobileButtons::isSteeringWheelPressed() const {
  Torv_UISteeringWheelController* wheel = steeringWheel.Get();
  return wheel && wheel->isSteeringWheelPressed();
}

}  // namespace wh

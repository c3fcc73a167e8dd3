/*
 * Reports control calls to the listener and turns an action back into the call it stands for.
 * Perform sends drive and brake to the active bus's VehicleInput, and other names to the driving
 * panel. There press names are tried first, then the gear, wheel and button names. A name that
 * matches nothing, or a missing target, ends in false.
 */
#include "vehicle/ControlTape.h"

#include "platform/ui/EventTrigger.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/Torv_UIController.h"
#include "vehicle/Torv_UISteeringWheelController.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

VehicleInput* PlayerInput() {
  // Looked up on each call, so an action lands on whichever bus is active at that moment.
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  return bus ? bus->gameObject->GetComponent<VehicleInput>() : nullptr;
}

// Goes through the wheel's event trigger as a finger would, with only the pointer id and position
// filled in. The caller has already matched the name to one of the three wheel events.
bool PerformOnWheel(Torv_MobileButtons& panel, const ControlAction& action) {
  Torv_UISteeringWheelController* wheel = panel.steeringWheel.Get();
  EventTrigger* trigger = wheel ? wheel->eventTrigger.Get() : nullptr;
  if (!trigger) return false;
  PointerEventData e;
  e.pointerId = action.c;
  e.position = Vector2(action.a, action.b);
  if (action.name == ControlTape::kWheelDown) trigger->OnPointerDown(e);
  if (action.name == ControlTape::kWheelDrag) trigger->OnDrag(e);
  if (action.name == ControlTape::kWheelUp) trigger->OnPointerUp(e);
  return true;
}

bool PerformOnPanel(Torv_MobileButtons& panel, const ControlAction& action) {
  const std::string_view name = action.name;
  if (Torv_UIController* control = panel.ControlByPressName(name)) {
    control->OnPress(action.a != 0.0f);
  } else if (name == ControlTape::kGear) {
    if (!panel.gearButton) return false;
    panel.gearButton->ChangeGear(action.a);
  } else if (name == ControlTape::kWheelDown || name == ControlTape::kWheelDrag ||
             name == ControlTape::kWheelUp) {
    return PerformOnWheel(panel, action);
  } else if (name == ControlTape::kNextControls) {
    panel.Changecontrol();
  } else if (name == ControlTape::kControlsTo) {
    panel.ChangeControlFunc(action.c);
  } else if (name == ControlTape::kIndicator) {
    panel.IndicatorPress(action.c);
  } else if (name == ControlTape::kDoor) {
    panel.OpenBusDoors();
  } else if (name == ControlTape::kCamera) {
    panel.ChangeCam();
  } else if (name == ControlTape::kCameraReset) {
    panel.ResetCamera();
  } else if (name == ControlTape::kVehicleReset) {
    panel.ResetPlayerVehicle();
  } else {
    return false;
  }
  return true;
}

}  // namespace

ControlTape::Report::Report(const ControlAction& action) {
  // Depth rises even with no listener, because the destructor lowers it regardless. A Report built
  // while another is alive finds depth 1 or more and stays silent.
  if (depth_++ == 0 && listener_) listener_->OnControl(action);
}

bool ControlTape::IsKnown(std::string_view name) {
  for (std::string_view known :
       {kDrive, kBrake, kGear, kWheelDown, kWheelDrag, kWheelUp, kNextControls, kControlsTo,
        kIndicator, kDoor, kCamera, kCameraReset, kVehicleReset}) {
    if (name == known) return true;
  }
  // The panel decides which press names exist; a known name can still fail in Perform when its
  // control is absent.
  return Torv_MobileButtons::IsPressName(name);
}

bool ControlTape::Perform(const ControlAction& action) {
  // These two act on the vehicle input directly, so they work without a panel.
  if (action.name == kDrive || action.name == kBrake) {
    VehicleInput* input = PlayerInput();
    if (!input) return false;
    if (action.name == kDrive) {
      input->ApplyExternalInput(action.a, action.b, action.c != 0);
    } else {
      input->ApplyExternalBrakes(action.a);
    }
    return true;
  }
  Torv_MobileButtons* panel = Torv_MobileButtons::Instance();
  return panel && PerformOnPanel(*panel, action);
}

}  // namespace wh

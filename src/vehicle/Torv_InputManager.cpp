/*
 * Hands callers one shared command record by reference; the panel's values are pulled in at the
 * moment of each call, so a reference kept from earlier is only as fresh as the latest call.
 */
#include "vehicle/Torv_InputManager.h"

#include "vehicle/Torv_MobileButtons.h"

namespace wh {

Torv_Inputs& Torv_InputManager::GetInputs() {
  if (Torv_MobileButtons* mobile = Torv_MobileButtons::Instance()) {
    const Torv_Inputs& from = mobile->inputs;
    inputs.throttleInput = from.throttleInput;
    inputs.brakeInput = from.brakeInput;
    inputs.steerInput = from.steerInput;
    inputs.handbrakeInput = from.handbrakeInput;
    inputs.boostInput = from.boostInput;
    inputs.gearInput = from.gearInput;
  }
  return inputs;
}

}  // namespace wh

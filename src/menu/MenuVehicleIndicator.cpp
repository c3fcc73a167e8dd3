/*
 * Toggles the lights object every `_blinkDelay` seconds while the component is enabled; disabling
 * stops the loop and leaves the lights as they were.
 */
#include "menu/MenuVehicleIndicator.h"

namespace wh {

void MenuVehicleIndicator::OnEnable() {
  RestartRoutine(_blinkIndicatorCo, Blink());
}

void MenuVehicleIndicator::OnDisable() {
  StopRoutine(_blinkIndicatorCo);
}

Routine MenuVehicleIndicator::Blink() {
  while (true) {
    co_await WaitForSeconds(_blinkDelay);
    if (_indicatorsParent) _indicatorsParent->SetActive(!_indicatorsParent->ActiveSelf());
  }
}

}  // namespace wh

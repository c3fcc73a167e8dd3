/*
 * Keeps the driving display in step with the level. The speed is polled each frame from the bus's
 * controller, while stops, passengers, skill, fuel and indicators change only when other code
 * calls in. Awake registers the object as the shared instance, the fuel gauge and the indicator
 * arrows, and OnDestroy withdraws all three. The fill of the two bar images is itself the stored
 * skill and fuel value, so there is no separate number to keep in step. Events for the level above
 * leave through optional callbacks.
 */
#include "transport/PickDropScenesUIManager.h"

#include <cmath>

#include "platform/core/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

void SetText(const Ref<Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void PickDropScenesUIManager::Awake() {
  instance_ = this;
  FuelGauge::Install(this);
  IndicatorArrows::Install(this);
  _isFreeRoamingMode = MainMenuManager::SelectedMode == UiModeSelection::Modes::CityFreeDrive;
}

void PickDropScenesUIManager::OnDestroy() {
  // Cleared only if it still points here, so a display that has since taken over stays registered.
  if (instance_ == this) instance_ = nullptr;
  FuelGauge::Uninstall(this);
  IndicatorArrows::Uninstall(this);
}

void PickDropScenesUIManager::Start() {
  if (Image* bar = starBar.Get()) {
    if (Transform* parent = bar->transform->Parent()) {
      // The parent is switched rather than the image, so whatever else hangs under it goes too.
      parent->gameObject->SetActive(!_isFreeRoamingMode);
    }
  }
  if (_isFreeRoamingMode) {
    SetText(_passengersInBusTxt, "0");
    SetText(_terminalsTxt, "0");
  }
}

void PickDropScenesUIManager::Update() {
  if (Torv_CarControllerV3* controller = activePlayer.Get()) {
    // The absolute value keeps the reading positive in reverse: a controller speed of -4 shows as
    // 20 KM/H.
    speed = std::fabs(kSpeedToKmh * controller->speed());
    SetText(_speedText, FormatF0(speed) + " KM/H");
    return;
  }
  // Reached only while no controller is held, so the registry is asked again each frame until a
  // bus turns up, and again if the held one goes away.
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr) {
    activePlayer = bus->GetComponent<Torv_CarControllerV3>();
  }
}

// ------------------------------------------------------------------ stops and passengers

void PickDropScenesUIManager::UpdateTotalTerminals(int count) {
  // The count is an increment, not a new total: calls with 3 and then 2 give 5 stops.
  _totalTerminals += count;
  RefreshTerminalsText();
}

void PickDropScenesUIManager::UpdateTerminalsVisited(int count) {
  _terminalsVisited += count;
  RefreshTerminalsText();
}

void PickDropScenesUIManager::RefreshTerminalsText() {
  SetText(_terminalsTxt, FormatN0(_terminalsVisited) + "/" + FormatN0(_totalTerminals));
}

void PickDropScenesUIManager::UpdateTotalPassengersInBusText(int totalPassengersInBus) {
  SetText(_passengersInBusTxt, FormatN0(totalPassengersInBus));
}

// ------------------------------------------------------------------ skill

void PickDropScenesUIManager::ReduceStarBar(float val) {
  Image* bar = starBar.Get();
  if (!bar) return;
  bar->SetFillAmount(bar->FillAmount() - val);
  const float fill = bar->FillAmount();
  // From a full bar, a loss of 0.1 leaves 0.9 and takes the third star; the second goes only once
  // the fill is below 0.45. The first star is not touched here, and no star is switched back on.
  if (fill <= kThirdStarFill) SetActive(_stars[2], false);
  if (fill < kSecondStarFill) SetActive(_stars[1], false);
}

int PickDropScenesUIManager::GetActiveStarsCount() const {
  int count = 0;
  for (const Ref<GameObject>& star : _stars) {
    if (star && star->ActiveSelf()) ++count;
  }
  return count;
}

float PickDropScenesUIManager::GetStarBarValue() const {
  return starBar ? starBar->FillAmount() : 0.0f;
}

// ------------------------------------------------------------------ fuel

void PickDropScenesUIManager::UpdateFuelBar(float val) {
  Image* bar = _fuelBar.Get();
  if (!bar) return;
  bar->SetFillAmount(bar->FillAmount() + val);
  // The thresholds are compared with the fill the bar reports after the change, not with the
  // requested sum.
  const float fill = bar->FillAmount();
  if (fill <= 0.0f) {
    DeactiveFuelBtn();
    // Repeats while the throttle is held; the level manager ends the level only once.
    if (levelFailedOutOfFuel) levelFailedOutOfFuel();
  } else if (fill <= kLowFuelFill && !_showFuelWarning) {
    // The flag makes this happen once per low spell, although draining calls keep arriving below
    // the threshold. DeactiveFuelBtn clears it and so arms the warning again.
    SetActive(_refillFuelAdBtn, true);
    SetActive(_fuelWarningLabel, true);
    _showFuelWarning = true;
    StopRoutine(_fuelWarningCo);
    _fuelWarningCo = Invoke([this] { DeactiveFuelWarning(); }, kFuelWarningSeconds);
  }
}

float PickDropScenesUIManager::GetFuelBarValue() const {
  return _fuelBar ? _fuelBar->FillAmount() : 0.0f;
}

void PickDropScenesUIManager::DeactiveFuelBtn() {
  SetActive(_refillFuelAdBtn, false);
  _showFuelWarning = false;
  SetActive(_fuelWarningLabel, false);
}

void PickDropScenesUIManager::DeactiveFuelWarning() {
  // Only the label times out. The refill button stays on offer and the flag stays set, so the next
  // drain does not bring the label back.
  SetActive(_fuelWarningLabel, false);
}

void PickDropScenesUIManager::RefillFuel() {
  DeactiveFuelBtn();
  UpdateFuelBar(1.0f);
  if (restartCommercialBreak) restartCommercialBreak();
}

void PickDropScenesUIManager::OnRefillFuelButton() {
  if (offerRefillAd) offerRefillAd();
}

// ------------------------------------------------------------------ indicator arrows

// The vehicle registry calls this with every indicator command.
void PickDropScenesUIManager::BlinkArrow(Indicator indicator) {
  // Both arrows return to white first, because a blink stopped halfway would leave its arrow in
  // the blink colour.
  if (_leftIndicatorArrow) _leftIndicatorArrow->color = Color::White();
  if (_rightIndicatorArrow) _rightIndicatorArrow->color = Color::White();
  StopRoutine(_blinkUiArrowCo);
  if (indicator == Indicator::off) return;
  _blinkUiArrowCo = StartRoutine(
      BlinkUiArrow(indicator == Indicator::left ? _leftIndicatorArrow : _rightIndicatorArrow));
}

Routine PickDropScenesUIManager::BlinkUiArrow(Ref<Image> arrow) {
  // Coloured at once so the arrow answers the command without delay, then toggled every 0.5
  // seconds, a full cycle per second. The loop has no end of its own; BlinkArrow stops it through
  // the handle.
  if (arrow) arrow->color = _arrowBlinkColor;
  for (;;) {
    co_await WaitForSeconds(kArrowBlinkSeconds);
    if (Image* image = arrow.Get()) {
      image->color = image->color == Color::White() ? _arrowBlinkColor : Color::White();
    }
  }
}

}  // namespace wh

/*
 * Runs the garage around one index, `_onScreenVehicle`, which the buttons, name, price, bars and
 * purchases read. Stepping through the fleet changes that index, starts one bus driving out and
 * another driving in, then refreshes the labels. Ownership, cash and the chosen bus live in the
 * key-value store, so the bus on show and the stored selection can differ while the player
 * browses. `SetSelectedVehicle` settles that by storing the bus on show,
 * `ActiveSelectedVehicleOnGarageClose` by bringing the stored one back.
 */
#include "menu/VehicleManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "audio/ISoundManager.h"
#include "menu/MenuVehicleMove.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsInitializer.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

KeyValueStore& Store() {
  return Engine::Current().Store();
}

void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// With no menu manager this answers false, so stepping and buying are both refused.
bool MenuTakesInput() {
  const MainMenuManager* menu = MainMenuManager::Instance();
  return menu && !menu->_blockUiInteraction;
}

// Takes 0-100 while the bar's fill is 0-1: 62.5 sets a fill of 0.625 and the text rounds to "63%".
// Without a bar the text shows the given percentage directly.
void SetBar(const Ref<Image>& bar, const Ref<Text>& text, float percent) {
  if (bar) bar->SetFillAmount(percent / 100.0f);
  // The text reads the bar back, so both show the same clamped value.
  const float shown = bar ? bar->FillAmount() * 100.0f : percent;
  if (text) text->text = fmt::format("{}%", static_cast<int>(std::lround(shown)));
}

float Percent(const Ref<Image>& bar) {
  return bar ? bar->FillAmount() * 100.0f : 0.0f;
}

}  // namespace

// Null both for an index outside the fleet and for an empty slot, so one test covers a bad stored
// index and a missing bus.
MenuVehicleMove* VehicleManager::Bus(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return _allVehicles[static_cast<size_t>(index)].Get();
}

void VehicleManager::Start() {
  // The whole fleet is hidden first, so it does not matter which buses the scene had active.
  for (const Ref<MenuVehicleMove>& bus : _allVehicles)
    if (bus) bus->gameObject->SetActive(false);
  _onScreenVehicle = Store().GetInt(ProgressStore::kSelectedVehicle);
  // A stored index the fleet does not have shows the first bus; the store keeps its value.
  if (!Bus(_onScreenVehicle)) _onScreenVehicle = 0;
  if (MenuVehicleMove* bus = Bus(_onScreenVehicle)) bus->gameObject->SetActive(true);
  UpdateUnlockedVehicleTxt();
  ShowBusName();
}

void VehicleManager::Update() {
  // Unscaled time lets the lock run out even while game time is paused. Counting stops once the
  // value has passed the lock.
  if (_nextPreBtnsLockTime <= kNextPreLock) _nextPreBtnsLockTime += Time::UnscaledDeltaTime();
}

void VehicleManager::UpdateUnlockedVehicleTxt() {
  int owned = 0;
  // Asks the store about each bus again, so a call after a purchase counts it: 3 owned of 8 reads
  // "BUSES: 3/8".
  for (int n = 0; n < Count(); ++n) owned += ProgressStore::OwnsBus(Store(), n);
  if (_unlockedBusesTxt) _unlockedBusesTxt->text = fmt::format("BUSES: {}/{}", owned, Count());
}

void VehicleManager::ShowOwnedButtons(bool owned) {
  Show(_buyBtn, !owned);
  Show(_lockedLabel, !owned);
  Show(_selectBtn, owned);
}

void VehicleManager::ShowBusName() {
  if (!_busNameTxt) return;
  const auto index = static_cast<size_t>(_onScreenVehicle);
  // There may be fewer names than buses; a bus without one blanks the plate instead of keeping the
  // previous bus's name.
  _busNameTxt->text = index < _vehicleNames.size() ? _vehicleNames[index] : std::string();
}

void VehicleManager::CheckIfVehicleIsUnlocked() {
  const bool owned = ProgressStore::OwnsBus(Store(), _onScreenVehicle);
  ShowOwnedButtons(owned);
  ShowBusName();
  if (!owned && _priceTxt && _onScreenVehicle < static_cast<int>(_vehiclePrices.size())) {
    _priceTxt->text =
        fmt::format("BUY {} $", FormatN0(_vehiclePrices[static_cast<size_t>(_onScreenVehicle)]));
  }
}

// Wraps at both ends: with 5 buses, +1 from index 4 gives 0 and -1 from index 0 gives 4. The click
// sounds even for a press that is then ignored.
void VehicleManager::ShowNextVehicle(int step) {
  if (ISoundManager* sounds = ISoundManager::Instance()) sounds->PlayUiClick();
  if (_nextPreBtnsLockTime < kNextPreLock || !MenuTakesInput() || Count() == 0) return;
  const int previous = _onScreenVehicle;
  // Restarted only by an accepted press, so tapping during the lock does not prolong it.
  _nextPreBtnsLockTime = 0.0f;
  // The index has to be final before the call below, whose bar filling reads `_onScreenVehicle`
  // and not the `next` argument.
  _onScreenVehicle += step;
  if (_onScreenVehicle < 0) _onScreenVehicle = Count() - 1;
  if (_onScreenVehicle >= Count()) _onScreenVehicle = 0;
  LetTheVehicleComeUpfront(previous, _onScreenVehicle, step > 0);
  CheckIfVehicleIsUnlocked();
}

// Going forward, the old bus leaves for the end point and the new one enters from the start point;
// going back, the two points swap roles. In a fleet of one, `previous` equals `next`, so nothing
// is sent away and the same bus drives in again.
void VehicleManager::LetTheVehicleComeUpfront(int previous, int next, bool forward) {
  MenuVehicleMove* arriving = Bus(next);
  if (!arriving) return;
  arriving->gameObject->SetActive(true);
  if (MenuVehicleMove* leaving = Bus(previous); leaving && leaving != arriving)
    leaving->MoveMe(true, forward ? _busMoveEndPoint.Get() : _busMoveStartPoint.Get(), forward,
                    true);
  // `MoveMe` drives from wherever the bus stands, so the arriving bus must be put at its entry
  // side first.
  if (Transform* from = forward ? _busMoveStartPoint.Get() : _busMoveEndPoint.Get())
    arriving->transform->SetPositionAndRotation(from->Position(), from->Rotation());
  arriving->MoveMe(false, _busOnScreenPoint.Get(), forward, false);
  SetVehicleSpecsBars();
}

void VehicleManager::Buy() {
  if (!MenuTakesInput() || !Bus(_onScreenVehicle)) return;
  const int n = _onScreenVehicle;
  const std::int64_t price =
      n < static_cast<int>(_vehiclePrices.size()) ? _vehiclePrices[static_cast<size_t>(n)] : 0;
  ISoundManager* sounds = ISoundManager::Instance();
  {
    // Read and spent in one transaction, so that a second process cannot spend it too.
    KeyValueStore::Transaction spend(Store());
    // Cash equal to the price is enough: 500 stored buys at 500, while a price of 501 opens the
    // panel and returns before anything is written.
    if (Store().GetInt(ProgressStore::kTotalCash) < price) {
      Show(_notEnoughCoinsPanel, true);
      return;
    }
    ProgressStore::AddCash(Store(), -price);
    Store().SetString(ProgressStore::BusKey(n), ProgressStore::kUnlocked);
  }
  // The transaction's scope has ended here, so the count and the cash text are refreshed after the
  // purchase was written.
  ShowOwnedButtons(true);
  UpdateUnlockedVehicleTxt();
  if (MainMenuManager* menu = MainMenuManager::Instance()) menu->UpdateCashText();
  if (sounds) sounds->PlaySuccessPanelSound();
  AnalyticsInitializer::LogEventIfReady(fmt::format("User_Purchased_Car_{}", n));
}

void VehicleManager::SetSelectedVehicle() {
  Store().SetInt(ProgressStore::kSelectedVehicle, _onScreenVehicle);
  AnalyticsInitializer::LogEventIfReady(fmt::format("User_Selected_Vehicle_{}", _onScreenVehicle));
}

void VehicleManager::ActiveSelectedVehicleOnGarageClose() {
  int s = Store().GetInt(ProgressStore::kSelectedVehicle);
  // Falls back to the first bus just as `Start` does, so both agree on what an unusable stored
  // index shows.
  if (!Bus(s)) s = 0;
  if (s != _onScreenVehicle) {
    // The lower index counts as behind: browsing bus 1 with bus 3 stored drives forward, the
    // reverse drives back.
    LetTheVehicleComeUpfront(_onScreenVehicle, s, _onScreenVehicle < s);
    _onScreenVehicle = s;
    ShowOwnedButtons(true);
  }
}

void VehicleManager::SetVehicleSpecsBars() {
  if (_onScreenVehicle < 0 || _onScreenVehicle >= static_cast<int>(_vehicleSpecs.size())) return;
  // Starting from what the bars show now keeps a fill that interrupts another one from jumping.
  const VehicleSpecs from{Percent(_brakingBar), Percent(_steeringBar), Percent(_powerBar)};
  RestartRoutine(_setSpecsBarCo,
                 FillBars(from, _vehicleSpecs[static_cast<size_t>(_onScreenVehicle)]));
}

// Takes both specs by value, because the routine outlives the caller's local `from`.
Routine VehicleManager::FillBars(VehicleSpecs from, VehicleSpecs to) {
  float elapsed = 0.0f;
  while (elapsed < timeToFillSpecsBars) {
    elapsed += Time::DeltaTime();
    // The cap at 1 makes the last step land on the target. Filling from 40 to 80 in 0.5 s shows 60
    // at 0.25 s, and a frame that overshoots to 0.52 s shows 80.
    const float t =
        timeToFillSpecsBars > 0.0f ? std::min(elapsed / timeToFillSpecsBars, 1.0f) : 1.0f;
    SetBar(_brakingBar, _brakeTxt, from.Brake + (to.Brake - from.Brake) * t);
    SetBar(_steeringBar, _steerTxt, from.Steering + (to.Steering - from.Steering) * t);
    SetBar(_powerBar, _powerTxt, from.Power + (to.Power - from.Power) * t);
    co_await NextFrame();
  }
}

void VehicleManager::SetSelectBtnTxt(std::string_view text) {
  if (_selectBtnText) _selectBtnText->text = std::string(text);
}

std::string VehicleManager::GetSelectBtnTxt() const {
  return _selectBtnText ? _selectBtnText->text : std::string();
}

// Puts the current bus in the bay at once, without a drive; its rotation is left as it was.
void VehicleManager::AdjustOnScreenVehiclePosition() {
  for (const Ref<MenuVehicleMove>& bus : _allVehicles)
    if (bus) bus->gameObject->SetActive(false);
  MenuVehicleMove* bus = Bus(_onScreenVehicle);
  if (!bus) return;
  bus->gameObject->SetActive(true);
  if (_busOnScreenPoint) bus->transform->SetPosition(_busOnScreenPoint->Position());
}

}  // namespace wh

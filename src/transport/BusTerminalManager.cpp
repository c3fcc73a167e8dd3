/*
 * Runs a stop's door cycle, from the bus's arrival to its release. BusReachedAtTerminal offers the
 * door button, and the first press opens the door and starts dropping or picking up by the
 * terminal's state. When the last passenger is done, BusIsReadyToLeaveTerminal offers the button
 * again; the second press closes the door, and DoorClosed completes the level or hands the
 * controls back. _isDoorOpen tells the two presses apart, while PassengersTravellingOnBus and
 * _passengersDropList hold the riders who stay and those getting off.
 */
#include "transport/BusTerminalManager.h"

#include <algorithm>

#include "audio/ISoundManager.h"
#include "camera/Torv_Camera.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "transport/BusPickDropDataHolder.h"
#include "transport/Passenger.h"
#include "transport/PassengerDriverDialogueSystem.h"
#include "transport/PickDropScenesUIManager.h"
#include "transport/Terminal.h"
#include "transport/TransportConsoleCommands.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

PassengerDriverDialogueSystem* Dialogue() {
  PickDropScenesUIManager* hud = PickDropScenesUIManager::Instance();
  return hud ? hud->passengerDriverDialogueSystem.Get() : nullptr;
}

void HideDoorButton() {
  if (Torv_MobileButtons* buttons = Torv_MobileButtons::Instance()) {
    SetActive(buttons->BusDoorBtn.Get(), false);
  }
}

}  // namespace

void BusTerminalManager::Awake() {
  instance_ = this;
  BusDoorCycle::Install(this);
  RegisterTransportConsoleCommands();
}

void BusTerminalManager::OnDestroy() {
  BusDoorCycle::Uninstall(this);
  // If another manager has since taken instance_, its Awake has registered the console commands
  // too, and removing them here would take them from it.
  if (instance_ != this) return;
  instance_ = nullptr;
  UnregisterTransportConsoleCommands();
}

Transform* BusTerminalManager::GetActivePlayerBus() {
  // The bus is looked up once and then kept, so a change of the registry's active vehicle goes
  // unnoticed while this reference is still set.
  if (!activePlayerBus) {
    Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
    Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
    activePlayerBus = bus ? bus->gameObject : nullptr;
  }
  return activePlayerBus ? activePlayerBus->transform : nullptr;
}

BusPickDropDataHolder* BusTerminalManager::GetActiveBusData() {
  Transform* bus = GetActivePlayerBus();
  return bus ? bus->gameObject->GetComponent<BusPickDropDataHolder>() : nullptr;
}

int BusTerminalManager::GetPassengerUnboardingWayNum() {
  BusPickDropDataHolder* data = GetActiveBusData();
  return data ? data->GetUnboardingPassengerWayNum() : 0;
}

void BusTerminalManager::SetPassngerMoodBarValue(float val) {
  // The argument is a change, not a new level: 0.9 with +0.3 is held at 1, and 0.2 with -0.5 at 0.
  passengerMoodBar = std::clamp(passengerMoodBar + val, 0.0f, 1.0f);
}

void BusTerminalManager::SetPassengersStuffActive(bool active) {
  if (BusPickDropDataHolder* data = GetActiveBusData())
    SetActive(data->GetPassengersStuff(), active);
}

void BusTerminalManager::UpdatePassengersInBusText() {
  if (links.updateTotalPassengersInBus) {
    links.updateTotalPassengersInBus(static_cast<int>(PassengersTravellingOnBus.size()));
  }
}

void BusTerminalManager::BusReachedAtTerminal() {
  // Counted ahead of the repeat check, so repeated reports for one stop are included.
  ++reachedReports_;
  Terminal* terminal = BusCurrentTerminal.Get();
  // A stop's cycle begins once: a second report would offer to open a door already open.
  if (terminal && terminal == _reachedTerminal.Get()) return;
  _reachedTerminal = terminal;
  Torv_MobileButtons* buttons = Torv_MobileButtons::Instance();
  if (terminal && terminal->ShowCam360Sign && buttons && buttons->_360Label) {
    // Switched off and on again so that its animation starts over.
    buttons->_360Label->SetActive(false);
    buttons->_360Label->SetActive(true);
  }
  if (buttons) buttons->ActiveBusDoorBtn(true);
  // The route ends at a stop without a successor. DoorClosed reads this flag later to choose
  // between completing the level and driving on.
  _isLastTerminal = !terminal || !terminal->_nextTerminal;
  if (PassengerDriverDialogueSystem* dialogue = Dialogue()) dialogue->EndDialogue();
  // An empty bus starts afresh, so the mood left by earlier riders does not pass to the next ones.
  if (PassengersTravellingOnBus.empty()) passengerMoodBar = 1.0f;
}

void BusTerminalManager::DoorBtnPressed() {
  Terminal* terminal = BusCurrentTerminal.Get();
  if (!terminal) {
    Log::Warning("The door button was pressed with the bus at no stop");
    return;
  }
  // Hidden until the cycle shows it again, so a second press cannot cut into a running batch.
  HideDoorButton();
  BusPickDropDataHolder* data = GetActiveBusData();
  Animator* door = data ? data->GetDoor() : nullptr;
  if (!_isDoorOpen) {
    if (door) door->Play("Open");
    if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayBusDoorSound(true);
    _isDoorOpen = true;
    // Only PickOnly boards at once. Every other state drops first, and PickAndDrop gets its
    // boarding half later, from LastPassengerUnboarded.
    if (terminal->terminalState == Terminal::PickOnly) {
      PickPassengers();
    } else {
      MakePassengersReadyToDrop();
    }
    return;
  }
  if (door) door->Play("Close");
  if (ISoundManager* sound = ISoundManager::Instance()) sound->PlayBusDoorSound(false);
  _isDoorOpen = false;
  // Read after Play so that the delay is meant to cover the closing clip. Without a door animator
  // it is 0, and DoorClosed is still scheduled.
  const double closing = door ? door->CurrentStateLength() : 0.0;
  _doorClosedInvoke = Invoke([this] { DoorClosed(); }, closing);
}

void BusTerminalManager::SortPassengersByDistance(Transform* referencePoint) {
  if (!referencePoint) return;
  const Vector3 reference = referencePoint->Position();
  // Riders on the lower deck get a penalty added to their distance, which favours the upper deck
  // when a partial batch is taken from the front. Within one deck the nearest to the reference
  // point come first. An entry whose object is gone gets key 0 and so moves towards the front.
  auto key = [&reference](const Ref<GameObject>& object) {
    if (!object) return 0.0f;
    auto* passenger = object->GetComponent<Passenger>();
    const bool upper = passenger && passenger->CheckIfPassengerIsTravelingInUpperDeck();
    return Vector3::Distance(object->transform->Position(), reference) +
           (upper ? 0.0f : kLowerDeckSortPenalty);
  };
  std::stable_sort(
      PassengersTravellingOnBus.begin(), PassengersTravellingOnBus.end(),
      [&key](const Ref<GameObject>& a, const Ref<GameObject>& b) { return key(a) < key(b); });
}

void BusTerminalManager::MakePassengersReadyToDrop() {
  // The volumes come on before anyone is told to leave, because the stairs and entrance reactions
  // depend on them.
  SetPassengersStuffActive(true);
  BusPickDropDataHolder* data = GetActiveBusData();
  SortPassengersByDistance(data ? data->GetEnteranceOfBus() : nullptr);
  size_t batch = PassengersTravellingOnBus.size();
  Terminal* terminal = BusCurrentTerminal.Get();
  if (terminal && terminal->terminalState == Terminal::DropCustom) {
    // A negative count becomes 0 and a large one is cut to the riders aboard: with 12 riders, a
    // count of 5 drops 5 and keeps 7, while 20 drops all 12. States other than DropCustom empty
    // the bus.
    batch = std::min(batch, static_cast<size_t>(std::max(0, terminal->GetCustomDropCount())));
  }
  const auto end = PassengersTravellingOnBus.begin() + static_cast<std::ptrdiff_t>(batch);
  // Copy first, then erase: the erase removes these same entries and invalidates the end iterator.
  _passengersDropList.assign(PassengersTravellingOnBus.begin(), end);
  PassengersTravellingOnBus.erase(PassengersTravellingOnBus.begin(), end);
  DropPassengers();
  // The batch has already left the list, so the number shown excludes riders who are still walking
  // out.
  UpdatePassengersInBusText();
}

void BusTerminalManager::DropPassengers() {
  RestartRoutine(_UnBoardCo, UnBoardPassenegers());
}

Routine BusTerminalManager::UnBoardPassenegers() {
  // With nobody to drop, no passenger could report the end of the batch, so the routine reports it
  // itself.
  if (_passengersDropList.empty()) {
    LastPassengerUnboarded();
    co_return;
  }
  // By index: the last one out clears the batch while this routine waits.
  for (size_t i = 0; i < _passengersDropList.size(); ++i) {
    // Worked out before the wait, since the list may have been cleared by the time the routine
    // resumes.
    const bool last = i + 1 == _passengersDropList.size();
    GameObject* object = _passengersDropList[i].Get();
    Passenger* passenger = object ? object->GetComponent<Passenger>() : nullptr;
    if (passenger) {
      passenger->DropMe();
      if (last) passenger->_isLastPassenger = true;
    }
    co_await WaitForSeconds(kUnboardInterval);
    // A last passenger who is gone cannot report leaving the bus: the batch is over now.
    if (last && !passenger) {
      EmptyTravellingPassengersList();
      LastPassengerUnboarded();
    }
  }
}

void BusTerminalManager::LastPassengerUnboarded() {
  ++unboardedReports_;
  Terminal* terminal = BusCurrentTerminal.Get();
  // Second half of a PickAndDrop stop: boarding starts only after the whole batch is out. Other
  // states go straight to the ready step.
  if (terminal && terminal->terminalState == Terminal::PickAndDrop) {
    PickPassengers();
  } else {
    BusIsReadyToLeaveTerminal();
  }
  passengerMoodBar = 1.0f;
}

void BusTerminalManager::PickPassengers() {
  SetPassengersStuffActive(true);
  Terminal* terminal = BusCurrentTerminal.Get();
  BusPickDropDataHolder* data = GetActiveBusData();
  if (!terminal || !data) return;
  terminal->SortPassengersByDistance(data->GetEnteranceOfBus());
  terminal->DeparturePassengers(data->GetPassengersPathInsdieBus());
}

void BusTerminalManager::LastPassengerBoarded() {
  ++boardedReports_;
  // The last to board can sit before one who boarded earlier and walks to a far seat; the
  // passenger volumes go off once the bus is ready, so wait for everyone.
  if (AllTravellersSeated()) {
    BusIsReadyToLeaveTerminal();
  } else {
    RestartRoutine(_allSeatedCo, ReadyWhenAllSeated());
  }
}

bool BusTerminalManager::AllTravellersSeated() const {
  // Entries without a live Passenger count as seated; otherwise ReadyWhenAllSeated would wait on
  // them forever. An empty list passes as well.
  return std::all_of(PassengersTravellingOnBus.begin(), PassengersTravellingOnBus.end(),
                     [](const Ref<GameObject>& object) {
                       auto* passenger = object ? object->GetComponent<Passenger>() : nullptr;
                       return !passenger || passenger->IsSeated();
                     });
}

Routine BusTerminalManager::ReadyWhenAllSeated() {
  co_await WaitUntil([this] { return AllTravellersSeated(); });
  BusIsReadyToLeaveTerminal();
}

void BusTerminalManager::BusIsReadyToLeaveTerminal() {
  SetPassengersStuffActive(false);
  if (Torv_MobileButtons* buttons = Torv_MobileButtons::Instance())
    buttons->ActiveBusDoorBtn(false);
  if (Terminal* terminal = BusCurrentTerminal.Get()) {
    terminal->DisableParkingVisuals();
    // The next stop is switched on only now, when this one's passengers are finished, and not when
    // the bus arrives.
    SetActive(terminal->GetNextTerminal(), true);
  }
  // Conversation needs someone aboard; it runs until BusReachedAtTerminal ends it at the next
  // stop.
  if (PassengerDriverDialogueSystem* dialogue = Dialogue();
      dialogue && !PassengersTravellingOnBus.empty()) {
    dialogue->StartDialogue();
  }
}

// Runs after the closing delay. At any stop but the last it undoes what AutoParkMe set up: the
// steering, throttle and brake override, the orbit camera and the hidden driving display.
void BusTerminalManager::DoorClosed() {
  if (_isLastTerminal) {
    // The bus stays under the approach's brakes.
    if (links.levelCompleted) links.levelCompleted();
    return;
  }
  Transform* bus = GetActivePlayerBus();
  if (auto* input = bus ? bus->gameObject->GetComponent<VehicleInput>() : nullptr) {
    input->ApplyExternalInput(0, 0, false);
    input->ApplyExternalBrakes(0);
  }
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (Torv_Camera* camera = registry ? registry->activeCamera.Get() : nullptr) {
    camera->ChangeCamToUserSelected();
  }
  if (links.updateUIOnTerminal) links.updateUIOnTerminal(true);
}

}  // namespace wh

/*
 * Runs one stop from becoming current to sending people away. Start makes it the manager's active
 * stop and, where the stop has pick-ups, spawns passengers onto free platform slots. The bus
 * entering the trigger makes it the bus's current stop, starts the approach and reports the visit
 * through the manager's optional links. Boarding then moves people one by one from this stop's
 * waiting list to the manager's travelling list. Spawning and boarding are coroutines that work on
 * the same waiting list, each with its own handle.
 */
#include "transport/Terminal.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/packages/navigation/RoadNavigator.h"
#include "platform/physics/Collider.h"
#include "transport/BusTerminalManager.h"
#include "transport/IPassengerSounds.h"
#include "transport/Passenger.h"
#include "vehicle/Torv_MobileButtons.h"

namespace wh {
namespace {

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void Terminal::Start() {
  if (BusTerminalManager* manager = BusTerminalManager::Instance()) manager->ActiveTerminal = this;
  if (terminalState == PickOnly || terminalState == PickAndDrop) SpawnPassengers();
  SetActive(_nextTerminal.Get(), false);
  if (IPassengerSounds* sounds = IPassengerSounds::Instance()) {
    sounds->MakeNextStopAnnouncement(_terminalName);
  }
  // The minimap's route leads to the stop that has just become current.
  if (RoadNavigator::Instance) RoadNavigator::Instance->SetTarget(transform->Position());
}

void Terminal::SpawnPassengers() {
  // The upper bound of the range is exclusive, hence the + 1: limits of 3 and 5 give 3, 4 or 5
  // passengers.
  int amount = Random::Range(_minPassengersAllowed, _maxPassenegersAllowed + 1);
  // A platform with too few free slots would keep drawing used ones for ever: place only as
  // many passengers as there is room for.
  const int free = FreeSlots();
  if (amount > free) {
    Log::Warning("Stop {} has {} free platform slots for {} passengers; placing {}",
                 gameObject->name, free, amount, free);
    amount = free;
  }
  RestartRoutine(_spawnPassenegerCo, SpawnRoutine(amount));
}

int Terminal::FreeSlots() const {
  if (!_passengerPos) return 0;
  int free = 0;
  // A slot's active flag is its free marker; SpawnRoutine switches a slot off when it places
  // somebody there.
  for (Transform* slot : _passengerPos->Children()) free += slot->gameObject->ActiveSelf() ? 1 : 0;
  return free;
}

Routine Terminal::SpawnRoutine(int amount) {
  co_await WaitForSeconds(1.0);
  BusTerminalManager* manager = BusTerminalManager::Instance();
  if (!manager || manager->PassenegrsToSpawn.empty()) {
    Log::Error("Stop {} has no passenger templates to spawn from", gameObject->name);
    co_return;
  }
  totalPassenegrsToSpawn = &manager->GetRandomlySortPassenegersArray();
  size_t templateIndex = 0;
  // Only a successful placement advances the count. A draw that hits a used slot is repeated in
  // the next frame, and the loop ends because SpawnPassengers has capped the amount at the number
  // of free slots.
  for (int placed = 0; placed < amount;) {
    Transform* slot = _passengerPos->GetChild(Random::Range(0, _passengerPos->ChildCount()));
    co_await NextFrame();
    if (!slot->gameObject->ActiveSelf()) continue;
    slot->gameObject->SetActive(false);
    GameObject* passenger = Engine::Current().Instantiate((*totalPassenegrsToSpawn)[templateIndex],
                                                          slot->Position(), slot->Rotation());
    _myCurrentPassengers.emplace_back(passenger);
    // Templates are reused in order once they run out: with 4 templates, 6 passengers take 0, 1,
    // 2, 3, 0, 1.
    templateIndex = (templateIndex + 1) % totalPassenegrsToSpawn->size();
    ++placed;
  }
}

void Terminal::InteractWithMeOnEnter(Transform* interactingTransform) {
  (void)interactingTransform;
  // With the trigger off, the same stop does not take the bus in twice, which would count the
  // visit again.
  if (auto* collider = gameObject->GetComponent<Collider>()) collider->SetEnabled(false);
  BusTerminalManager* manager = BusTerminalManager::Instance();
  if (manager) manager->BusCurrentTerminal = this;
  if (_parkingVisuals) {
    if (Transform* sign = _parkingVisuals->transform->Find("ParkingSign")) {
      sign->gameObject->SetActive(false);
    }
  }
  // The fade panel covers the controls while the stop approach drives the bus in; without
  // an approach the driver keeps the controls.
  const bool approach = manager && manager->links.parkBus && manager->GetActivePlayerBus();
  Torv_MobileButtons* buttons = approach ? Torv_MobileButtons::Instance() : nullptr;
  if (buttons) SetActive(buttons->FadePanel.Get(), true);
  SetActive(_autoParkingGuidanceColliders.Get(), true);
  if (!manager) return;
  const BusTerminalManager::Links& links = manager->links;
  if (approach) links.parkBus(_parkingStartPos, transform);
  if (links.updateTerminalsVisited) links.updateTerminalsVisited(1);
  if (links.resetCommercialBreak) {
    // A stop with a successor passes false and the configured break time, or 0 if that link is
    // unset; the last stop of the chain passes true and 0.
    if (_nextTerminal) {
      links.resetCommercialBreak(false,
                                 links.commercialBreakTime ? links.commercialBreakTime() : 0);
    } else {
      links.resetCommercialBreak(true, 0);
    }
  }
}

void Terminal::InteractWithMeOnExit(Transform* interactingTransform) {
  (void)interactingTransform;
}

void Terminal::DisableParkingVisuals() {
  SetActive(_parkingVisuals.Get(), false);
}

void Terminal::DeparturePassengers(WaypointsGroup* BusPath) {
  // People leave in list order, so SortPassengersByDistance has to be called before this if the
  // nearest should go first.
  RestartRoutine(_BoardCo, BoardRoutine(BusPath));
}

Routine Terminal::BoardRoutine(WaypointsGroup* busPath) {
  BusTerminalManager* manager = BusTerminalManager::Instance();
  // Nobody waiting: boarding is over at once, as an empty drop is.
  if (_myCurrentPassengers.empty()) {
    if (manager) manager->LastPassengerBoarded();
    co_return;
  }
  for (size_t i = 0; i < _myCurrentPassengers.size(); ++i) {
    GameObject* object = _myCurrentPassengers[i].Get();
    // An entry whose object has gone is skipped, but its one-second gap still passes.
    auto* passenger = object ? object->GetComponent<Passenger>() : nullptr;
    if (passenger) {
      passenger->DepartureMe(busPath);
      if (manager) {
        // Passengers count as travelling from the moment they set off, not from when they sit
        // down, so the display's number runs ahead of the occupied seats.
        manager->PassengersTravellingOnBus.emplace_back(object);
        if (manager->links.updateTotalPassengersInBus) {
          manager->links.updateTotalPassengersInBus(
              static_cast<int>(manager->PassengersTravellingOnBus.size()));
        }
      }
      // The flag goes to the final list entry, the last to set off.
      if (i + 1 == _myCurrentPassengers.size()) passenger->_isLastPassenger = true;
    }
    // Spaces out the walkers: five passengers set off at 0, 1, 2, 3 and 4 seconds, and the list is
    // cleared at 5.
    co_await WaitForSeconds(1.0);
  }
  _myCurrentPassengers.clear();
}

void Terminal::SortPassengersByDistance(Transform* referencePoint) {
  const Vector3 reference = referencePoint->Position();
  // Nearest first, with equal distances keeping their order. The comparison dereferences both
  // entries, so every waiting passenger must still exist when this is called.
  std::stable_sort(_myCurrentPassengers.begin(), _myCurrentPassengers.end(),
                   [&reference](const Ref<GameObject>& a, const Ref<GameObject>& b) {
                     return Vector3::Distance(a->transform->Position(), reference) <
                            Vector3::Distance(b->transform->Position(), reference);
                   });
}

void Terminal::ProvidePassengerRandomPath(WaypointsTraveler* waypointsTraveler) {
  // Checked before the traveller is touched, since a random pick needs at least one entry; without
  // one the passenger is left as it was.
  if (_passengerArivalPathNode.empty()) {
    Log::Error("Stop {} has no entry onto its walk-away path", gameObject->name);
    return;
  }
  waypointsTraveler->SetWaypointsGroup(_passengerArrivalRandomPath);
  waypointsTraveler->isMoving = true;
  // Each entry pairs a starting node with a direction, so passengers can join the same path at
  // different points and walk it either way.
  const TerminalRandomPath& entry = _passengerArivalPathNode[static_cast<size_t>(
      Random::Range(0, static_cast<int>(_passengerArivalPathNode.size())))];
  waypointsTraveler->SetMyTravelDirectionAfterStart(entry.direction, entry.WaypointNodeNum);
  waypointsTraveler->destroyOnWaypointReached = true;
}

}  // namespace wh

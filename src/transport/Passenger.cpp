/*
 * Takes a passenger from idling at a stop, along a path and into a seat on the bus, and later off
 * again. `_passengerDeparturing` gives the direction: true while boarding and riding, cleared by
 * `DropMe`, and it decides what the stairs, scale, parent and speech methods do. Boarding ends in
 * `SeatRoutine`, getting off in `ProvideMeTerminalRandomPath`. In either place the passenger
 * marked `_isLastPassenger` clears the mark and reports to `BusTerminalManager`, which carries the
 * door cycle on.
 */
#include "transport/Passenger.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "transport/BusTerminalManager.h"
#include "transport/IPassengerSounds.h"
#include "transport/Terminal.h"

namespace wh {
namespace {

// Indexed by `AnimationState`, so the order here must match the enum's.
constexpr const char* kAnimStates[] = {"StairsUp", "StairsDown", "Walk", "Sit"};
// How close a lower-deck passenger walks to its seat before sitting down.
constexpr float kSeatReach = 1.0f;
// How long the sitting clip plays before the pose is frozen.
constexpr double kSitSettle = 3.0;

}  // namespace

void Passenger::Awake() {
  _myOrgScale = transform->LocalScale();
  _mySmallSize = Vector3(1, 1, 1);
  if (transform->ChildCount() > 0) {
    // The shadow is looked for under the first child; a model without one just skips the shadow
    // switch in `MakeScaleAdjustment`.
    if (Transform* shadow = transform->GetChild(0)->Find("HumanShadow")) {
      _myShadow = shadow->gameObject;
    }
  }
  _myAnimator = gameObject->GetComponent<Animator>();
  RestartRoutine(_idlingCo, IdleRoutine());
}

WaypointsTraveler* Passenger::Traveler() const {
  return gameObject->GetComponent<WaypointsTraveler>();
}

void Passenger::SetColliderEnabled(bool enabled) {
  if (auto* collider = gameObject->GetComponent<Collider>()) collider->SetEnabled(enabled);
}

Routine Passenger::IdleRoutine() {
  while (true) {
    const std::string state = "Idle " + std::to_string(Random::Range(0, 4));
    if (_myAnimator && _myAnimator->CurrentStateName() != state) {
      _myAnimator->CrossFade(state, 0.2f);
    }
    co_await WaitForSeconds(Random::Range(1.5f, 2.5f));
  }
}

void Passenger::SetAnimState(AnimationState animState, float blendingTime) {
  const char* state = kAnimStates[animState];
  // Asking for the state already playing does nothing, so repeated calls do not restart the clip.
  if (!_myAnimator || _myAnimator->CurrentStateName() == state) return;
  _myAnimator->CrossFade(state, blendingTime, 0, 0.0f);
}

void Passenger::DepartureMe(WaypointsGroup* myPathToBus) {
  // Must stop before the walk starts, or its next draw would fade the walking passenger back into
  // an idle.
  StopRoutine(_idlingCo);
  SetAnimState(Walk, 0.1f);
  WaypointsTraveler* traveler = Traveler();
  if (!traveler) return;
  traveler->SetWaypointsGroup(myPathToBus);
  traveler->ResetTraveler();
  traveler->isMoving = true;
}

void Passenger::UseStaris() {
  SetAnimState(_passengerDeparturing ? StairsUp : StairsDown, 0.05f);
}

void Passenger::MakeScaleAdjustment() {
  if (_myShadow) _myShadow->SetActive(!_passengerDeparturing);
  RestartRoutine(_scalingCo, ScaleRoutine(_passengerDeparturing ? _mySmallSize : _myOrgScale));
}

Routine Passenger::ScaleRoutine(Vector3 target) {
  while (transform->LocalScale() != target) {
    // The scale vector moves by one unit of length a second. From 1.2 on each axis down to 1 the
    // way is about 0.35, so it takes about a third of a second.
    Vector3 scale = Vector3::MoveTowards(transform->LocalScale(), target, Time::DeltaTime());
    if (scale.Magnitude() > _myOrgScale.Magnitude()) {
      transform->SetLocalScale(_myOrgScale);
      co_return;
    }
    if (scale.Magnitude() < _mySmallSize.Magnitude()) {
      transform->SetLocalScale(_mySmallSize);
      co_return;
    }
    transform->SetLocalScale(scale);
    co_await NextFrame();
  }
}

void Passenger::FindSeat(Transform* seats) {
  if (!_passengerDeparturing) return;
  // Stays off for the whole ride; `DropMe` switches it on again.
  SetColliderEnabled(false);
  RestartRoutine(_findingSeatCo, SeatRoutine(seats));
}

Routine Passenger::SeatRoutine(Transform* seats) {
  if (!seats || seats->ChildCount() == 0) co_return;
  Transform* seat = nullptr;
  // Needs at least one active seat, as it draws until it hits one. The seat is tested after the
  // wait and taken without another, so two passengers searching at once cannot get the same seat.
  while (!seat) {
    Transform* drawn = seats->GetChild(Random::Range(0, seats->ChildCount()));
    co_await NextFrame();
    if (drawn->gameObject->ActiveSelf()) seat = drawn;
  }
  seat->gameObject->SetActive(false);
  // Hung under the root of the seats so that the passenger moves along with the bus.
  SetMyParent(seats->Root());
  // The first child sets the height of the lower deck, so it has to be a lower-deck seat; a seat
  // above it counts as upper deck.
  const bool lowerDeck = seat->Position().y <= seats->GetChild(0)->Position().y;
  WaypointsTraveler* traveler = Traveler();
  // A lower-deck passenger walks on until near the seat or until its traveler stops; an upper-deck
  // one is put in the seat straight away.
  if (lowerDeck) {
    co_await WaitWhile([this, seat, traveler] {
      return Vector3::Distance(transform->Position(), seat->Position()) > kSeatReach && traveler &&
             traveler->isMoving;
    });
  }
  if (traveler) traveler->isMoving = false;
  // Kept relative to the bus, so that `DropMe` finds the same spot in the aisle after the bus has
  // driven on.
  _myPosWhileGoingBack = transform->LocalPosition();
  transform->SetPositionAndRotation(seat->Position(), seat->Rotation());
  _isTravelingInUpperDeck = !lowerDeck;
  SetAnimState(Sit, 0.3f);
  // Set before the report below, so the manager already finds this passenger seated when it is
  // called.
  seated_ = true;
  if (_isLastPassenger) {
    _isLastPassenger = false;
    if (BusTerminalManager* manager = BusTerminalManager::Instance()) {
      manager->LastPassengerBoarded();
    }
  }
  co_await WaitForSeconds(kSitSettle);
  if (_myAnimator) _myAnimator->SetEnabled(false);
}

void Passenger::SetMyParent(Transform* parent) {
  // While getting off, `parent` is ignored and the passenger is detached.
  transform->SetParent(_passengerDeparturing ? parent : nullptr, true);
}

void Passenger::DropMe() {
  SetColliderEnabled(true);
  _passengerDeparturing = false;
  seated_ = false;
  // Undoes the freeze at the end of `SeatRoutine`, before the walk is asked for.
  if (_myAnimator) _myAnimator->SetEnabled(true);
  SetAnimState(Walk, 0.0f);
  // Must come before the detaching: the stored position is relative to the bus and would mean a
  // place in the world once the parent is gone.
  transform->SetLocalPosition(_myPosWhileGoingBack);
  SetMyParent(nullptr);
  WaypointsTraveler* traveler = Traveler();
  if (!traveler) return;
  traveler->isMoving = true;
  BusTerminalManager* manager = BusTerminalManager::Instance();
  // Sends the passenger back along its path; without a manager, way 0 is used.
  traveler->SetMyTravelDirectionAfterStart(WaypointsTraveler::REVERSE,
                                           manager ? manager->GetPassengerUnboardingWayNum() : 0);
}

void Passenger::ProvideMeTerminalRandomPath() {
  if (_passengerDeparturing) return;
  BusTerminalManager* manager = BusTerminalManager::Instance();
  Terminal* terminal = manager ? manager->BusCurrentTerminal.Get() : nullptr;
  if (terminal && Traveler()) terminal->ProvidePassengerRandomPath(Traveler());
  if (_isLastPassenger && manager) {
    _isLastPassenger = false;
    // Emptied before the report, so the manager handles the end of unboarding with the batch
    // already cleared.
    manager->EmptyTravellingPassengersList();
    manager->LastPassengerUnboarded();
  }
  ChangeMyBodyLayer("Human");
}

void Passenger::ChangeMyBodyLayer(const char* layerName) {
  if (_myBody) _myBody->layer = Engine::Current().GetLayers().NameToLayer(layerName);
}

void Passenger::SaySomeThing() {
  IPassengerSounds* sounds = IPassengerSounds::Instance();
  if (!sounds) return;
  if (_passengerDeparturing) {
    sounds->AdjustMusicVolumeToLow(1.0f);
    sounds->PlayOneOf(_helloSound);
    return;
  }
  BusTerminalManager* manager = BusTerminalManager::Instance();
  // Children greet when boarding but say nothing when getting off.
  if (passengerType == Kid || !manager) return;
  const bool male = passengerType == Male;
  const float mood = manager->passengerMoodBar;
  // The limits themselves fall to the lower group: 0.95 gives a compliment, 0.9 a goodbye, and
  // 0.75 a complaint.
  if (mood > 0.9f) {
    sounds->PlayComplements(male);
  } else if (mood > 0.75f) {
    sounds->PlayBye(male);
  } else {
    sounds->PlayComplains(male);
  }
}

}  // namespace wh

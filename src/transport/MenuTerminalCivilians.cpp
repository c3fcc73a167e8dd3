/*
 * Makes and places the crowd in two routines. `CreatePassengers` fills three role lists with
 * hidden people, then starts `FillTerminal`, which takes sitters, standers and walkers in turn:
 * draw a slot, switch it off, draw a hidden person, place them. The active flags are the shared
 * record of progress: an active slot is free, and an inactive person is not yet placed. `filled_`
 * turns true at the end, or at once when there are no templates.
 */
#include "transport/MenuTerminalCivilians.h"

#include <algorithm>
#include <array>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "transport/MenuTerminalCivilianInteraction.h"
#include "transport/PlayAnimOnMe.h"

namespace wh {
namespace {

bool Contains(const GameObject* o, std::string_view part) {
  return o->name.find(part) != std::string::npos;
}

// A null parent counts as having no free slot, so a stop condition built on this ends instead of
// drawing from nothing.
bool AnyFreeChild(const Transform* parent) {
  if (!parent) return false;
  for (int i = 0; i < parent->ChildCount(); ++i) {
    if (parent->GetChild(i)->gameObject->ActiveSelf()) return true;
  }
  return false;
}

// Null entries are passed over, so the person loops end once those left in the list have been
// placed.
bool AnyHidden(const std::vector<Ref<GameObject>>& list) {
  return std::any_of(list.begin(), list.end(),
                     [](const Ref<GameObject>& p) { return p && !p->ActiveSelf(); });
}

PlayAnimOnMe* AnimOf(GameObject* person) {
  auto* play = person->GetComponent<PlayAnimOnMe>();
  return play ? play : person->AddComponent<PlayAnimOnMe>();
}

}  // namespace

void MenuTerminalCivilians::Start() {
  StartRoutine(CreatePassengers());
}

// Switches the container and leaves each person's own flag alone, since placing relies on that
// flag to tell hidden people from placed ones.
void MenuTerminalCivilians::UpdatePassengersActivationState(bool state) {
  if (_spawnedPassengersContainer) _spawnedPassengersContainer->gameObject->SetActive(state);
}

Routine MenuTerminalCivilians::CreatePassengers() {
  if (_mainTerminalPassenegrPrefabs.empty()) {
    Log::Error("MenuTerminalCivilians: no passenger templates; the terminal stays empty");
    // Marked as filled so that a caller polling `IsFilled` does not wait for a crowd that never
    // comes.
    filled_ = true;
    co_return;
  }
  struct Role {
    int count;
    std::vector<Ref<GameObject>>* list;
  };
  // A named array, not a braced list: it lives in the routine's frame across the waits.
  const std::array<Role, 3> roles = {
      Role{_maxSittingPassengersAllowed, &_spawnedSittingPassenegers},
      Role{_maxStandingPassenghersAllowed, &_spawnedStandingPassengers},
      Role{_maxWalkingPassengersAllowed, &_spawnedWalkingPassenegers}};
  for (const Role& role : roles) {
    for (int i = 0; i < role.count; ++i) {
      const int pick = Random::Range(0, static_cast<int>(_mainTerminalPassenegrPrefabs.size()));
      GameObject* person = Engine::Current().Instantiate(
          _mainTerminalPassenegrPrefabs[static_cast<size_t>(pick)], _spawnedPassengersContainer);
      if (person) {
        // Hidden from the start: the inactive flag is what later marks this person as still to be
        // placed.
        person->SetActive(false);
        role.list->push_back(person);
      }
      co_await NextFrame();
    }
  }
  // Started only now because it draws from the lists, which are complete at this point.
  RestartRoutine(_fillTerminalCo, FillTerminal());
}

// Succeeds when some child is free, though the one drawn may be taken; the caller waits a frame,
// asks `FreeDrawnSlot` and draws again if needed. With one slot in ten still free, that takes
// about ten frames on average.
bool MenuTerminalCivilians::DrawSlot(Transform* parent) {
  drawnSlot_ = nullptr;
  if (!AnyFreeChild(parent)) return false;
  drawnSlot_ = parent->GetChild(Random::Range(0, parent->ChildCount()));
  return true;
}

Transform* MenuTerminalCivilians::FreeDrawnSlot() const {
  Transform* slot = drawnSlot_.Get();
  return slot && slot->gameObject->ActiveSelf() ? slot : nullptr;
}

// May return somebody already placed, or null for an empty list; the callers check before using
// the result.
GameObject* MenuTerminalCivilians::DrawPerson(const std::vector<Ref<GameObject>>& list) const {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))].Get();
}

// Sitting is for hidden people whose object name contains "Char" or "Kid", matched with case, so
// renaming a template can bar it from the benches.
bool MenuTerminalCivilians::CanSit(const GameObject* person) const {
  return person && !person->ActiveSelf() && (Contains(person, "Char") || Contains(person, "Kid"));
}

WaypointsGroup* MenuTerminalCivilians::PathFor(const Transform* slot, bool coming) const {
  const Transform* parent = slot->Parent();
  // The slot's place among its siblings picks the side: of 10 slots, 0 to 4 use the main path and
  // 5 to 9 the left one. An odd count favours the left: of 5 slots, 0 and 1 use the main path.
  const bool firstHalf = slot->GetSiblingIndex() < parent->ChildCount() / 2;
  if (coming) return firstHalf ? _coming.Get() : _comingLeftSide.Get();
  return firstHalf ? _going.Get() : _goingLeftSide.Get();
}

void MenuTerminalCivilians::NoFreeSlot(std::string_view role) {
  if (std::find(reportedNoSlot_.begin(), reportedNoSlot_.end(), role) != reportedNoSlot_.end())
    return;
  // Stored as a view, not a copy, so `role` must outlive this object; the callers pass literals.
  reportedNoSlot_.push_back(role);
  Log::Warning("MenuTerminalCivilians: no free {} slot left; the {} people without one stay hidden",
               role, role);
}

// Every draw waits a frame, so a crowd of sixty spreads its placing over a few seconds.
Routine MenuTerminalCivilians::FillTerminal() {
  filled_ = false;
  for (int n = 0; n < _maxSittingPassengersAllowed; ++n) {
    Ref<Transform> slot;
    while (!slot && DrawSlot(_sitPassengerPos)) {
      co_await NextFrame();
      // Tested after the wait, with no further wait before the slot is switched off, so its state
      // cannot change in between.
      slot = FreeDrawnSlot();
    }
    if (!slot) {
      NoFreeSlot("sitting");
      continue;
    }
    slot->gameObject->SetActive(false);
    // The tries are as many as the other sitters, so with one sitter there are none.
    int tries = _maxSittingPassengersAllowed - 1;
    Ref<GameObject> person = DrawPerson(_spawnedSittingPassenegers);
    co_await NextFrame();
    // Bounded by `tries`, unlike the loops for standers and walkers: the list can hold hidden
    // people whose names do not qualify, and waiting for a fit one could then go on for ever.
    while (tries > 0 && !CanSit(person)) {
      --tries;
      person = DrawPerson(_spawnedSittingPassenegers);
      co_await NextFrame();
    }
    if (tries > 0) Seat(person, slot);
  }
  for (int n = 0; n < _maxStandingPassenghersAllowed; ++n) {
    Ref<Transform> slot;
    while (!slot && DrawSlot(_standingPassengerPos)) {
      co_await NextFrame();
      slot = FreeDrawnSlot();
    }
    if (!slot) {
      NoFreeSlot("standing");
      continue;
    }
    slot->gameObject->SetActive(false);
    Ref<GameObject> person;
    // `AnyHidden` ends the loop when nobody is left to place, as happens when fewer people were
    // made than the maximum allows.
    while (!person && AnyHidden(_spawnedStandingPassengers)) {
      Ref<GameObject> drawn = DrawPerson(_spawnedStandingPassengers);
      co_await NextFrame();
      if (drawn && !drawn->ActiveSelf()) person = drawn;
    }
    if (person) Stand(person, slot);
  }
  for (int i = 0; i < _maxWalkingPassengersAllowed; ++i) {
    // The first half comes and the rest go; of 7 walkers, 0 to 2 come and 3 to 6 go.
    const bool coming = i < _maxWalkingPassengersAllowed / 2;
    Ref<Transform> slot;
    while (!slot && DrawSlot(coming ? _comingPassengerPos : _goingPassengerPos)) {
      co_await NextFrame();
      slot = FreeDrawnSlot();
    }
    if (!slot) {
      NoFreeSlot(coming ? "coming" : "going");
      continue;
    }
    slot->gameObject->SetActive(false);
    Ref<GameObject> person;
    while (!person && AnyHidden(_spawnedWalkingPassenegers)) {
      Ref<GameObject> drawn = DrawPerson(_spawnedWalkingPassenegers);
      co_await NextFrame();
      if (drawn && !drawn->ActiveSelf()) person = drawn;
    }
    if (person) Walk(person, slot, PathFor(slot, coming));
  }
  filled_ = true;
}

void MenuTerminalCivilians::Seat(GameObject* person, Transform* slot) {
  person->transform->SetPositionAndRotation(slot->Position(), slot->Rotation());
  // Children get their own sitting clip and a fixed value; adults draw one of the four speeds, so
  // that a bench does not move in step.
  const bool kid = Contains(person, "Kid");
  if (kid) {
    AnimOf(person)->SetAnimValues("Sitting2", 0.0f);
  } else {
    const int speed = Random::Range(0, static_cast<int>(_animSpeedRandValue.size()));
    AnimOf(person)->SetAnimValues("Sitting3", _animSpeedRandValue[static_cast<size_t>(speed)]);
  }
  person->SetActive(true);
  // A child sits nearer the front of the seat.
  if (kid)
    person->transform->SetPosition(person->transform->Position() +
                                   person->transform->Forward() * kKidSitForward);
}

void MenuTerminalCivilians::Stand(GameObject* person, Transform* slot) {
  // The rotation goes first because the next line reads `Up` from it to raise the person along the
  // slot's own up direction.
  person->transform->SetRotation(slot->Rotation());
  person->transform->SetPosition(slot->Position() + person->transform->Up() * kStandRaise);
  person->SetActive(true);
  person->AddComponent<MenuTerminalCivilianInteraction>();
}

void MenuTerminalCivilians::Walk(GameObject* person, Transform* slot, WaypointsGroup* path) {
  // Path and `AutoStart` are set while the person is still hidden, so the traveler has both by the
  // time it is switched on.
  if (auto* follower = person->GetComponent<WaypointsTraveler>()) {
    follower->SetWaypointsGroup(path);
    follower->AutoStart = true;
  }
  AnimOf(person)->SetAnimValues("Walk", 0.0f);
  person->transform->SetPositionAndRotation(slot->Position(), slot->Rotation());
  person->SetActive(true);
}

}  // namespace wh

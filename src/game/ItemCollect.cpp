/*
 * Turns the bus's entry into a payment and a timed disappearance. The trigger check passes the bus
 * on to the collecting step, which hides the pickup, schedules its return and pays through the
 * level manager.
 */
#include "game/ItemCollect.h"

#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {

Collider* ItemCollect::MyCollider() {
  // The flag remembers the lookup even when no collider was found, so it is not repeated.
  if (!_lookedUp) {
    _myCol = GetComponent<Collider>();
    _lookedUp = true;
  }
  return _myCol.Get();
}

void ItemCollect::Show(bool shown) {
  // Only the collider and children are switched; the pickup's own object stays active.
  if (Collider* collider = MyCollider()) collider->SetEnabled(shown);
  for (Transform* child : transform->Children()) child->gameObject->SetActive(shown);
}

void ItemCollect::InteractWithMeOnEnter(Transform*) {
  // A collected pickup has no collider for the bus to touch; a second report pays nothing.
  if (_collected) return;
  _collected = true;
  Show(false);
  StopRoutine(_reActivateCo);
  _reActivateCo = Invoke([this] { ReActivate(); }, kReActivateDelay);
  if (GamePlayManager* manager = GamePlayManager::Instance()) {
    // The added 1 keeps 300 reachable, as Range leaves out its upper bound.
    manager->UpdateFreeRoamCashText(Random::Range(kMinPay, kMaxPay + 1));
  }
}

void ItemCollect::InteractWithMeOnExit(Transform*) {}

void ItemCollect::ReActivate() {
  _collected = false;
  Show(true);
}

void ItemCollect::OnTriggerEnter(Collider* other) {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  if (!bus || !other) return;
  Rigidbody* body = other->attachedRigidbody();
  Transform* entering = body ? body->transform : other->transform;
  // Comparing roots lets any part of the bus collect the pickup, while other traffic is ignored.
  if (entering->Root() == bus->Root()) InteractWithMeOnEnter(bus);
}

}  // namespace wh

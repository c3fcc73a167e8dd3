/*
 * Turns the bus's entry into a trigger into one step of the approach: the trigger disables its
 * collider, activates its next sibling and passes its step number, steering and boost to the bus's
 * AutoParkMe.
 */
#include "transport/AutoParkingCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "transport/AutoParkMe.h"

namespace wh {

void AutoParkingCollider::InteractWithMeOnEnter(Transform* interactingTransform) {
  (void)interactingTransform;
  // One reaction per trigger.
  if (auto* collider = gameObject->GetComponent<Collider>()) collider->SetEnabled(false);
  Transform* chain = transform->Parent();
  const int index = transform->GetSiblingIndex();
  // Sibling order is the step order, with index 0 reported as step 1. In a chain of four, index 3
  // has no successor because 3 + 1 is not below 4.
  if (chain && index + 1 < chain->ChildCount()) {
    chain->GetChild(index + 1)->gameObject->SetActive(true);
  }
  GameObject* bus = levelActivePlayer ? levelActivePlayer() : nullptr;
  if (auto* approach = bus ? bus->GetComponent<AutoParkMe>() : nullptr) {
    approach->PerformCollisionsWhileAutoParking(index + 1, _turnValue, _speedBooster);
  }
}

void AutoParkingCollider::InteractWithMeOnExit(Transform* interactingTransform) {
  (void)interactingTransform;
}

}  // namespace wh

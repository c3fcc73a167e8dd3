/*
 * Turns the bus's physics contacts into game effects. Trigger contacts go by tag to the obstacle
 * destroyer or to the touched object's own interaction component, while solid collisions are
 * counted as crashes in parking and judged by speed in the other modes. Panels, sounds, mood and
 * skill bar are reached through `CollisionCheckLinks`, so a parking hit is still counted when no
 * link is installed.
 */
#include "parking/CollisionChecker.h"

#include <algorithm>

#include "parking/CollisionCheckLinks.h"
#include "parking/ObstacleDestroyer.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "state/ITriggerInteractions.h"
#include "state/MainMenuManager.h"
#include "state/UiModeSelection.h"
#include "vehicle/BusWarningSounds.h"
#include "vehicle/VehicleInput.h"

namespace wh {

// The mode is read once here; a later change of `SelectedMode` does not change how this bus's
// collisions are treated.
CollisionChecker::CollisionChecker()
    : _isParkingMode(UiModeSelection::IsParking(MainMenuManager::SelectedMode)) {}

void CollisionChecker::Awake() {
  _obstacleDestroyer = GetComponent<ObstacleDestroyer>();
  rb = GetComponent<Rigidbody>();
}

void CollisionChecker::FixedUpdate() {
  if (rb) _speedBeforeStep = rb->velocity().Magnitude();
}

ObstacleDestroyer* CollisionChecker::Destroyer() {
  // Looks again if `Awake` found none, so a destroyer added to the bus later is still used.
  if (!_obstacleDestroyer) _obstacleDestroyer = GetComponent<ObstacleDestroyer>();
  return _obstacleDestroyer.Get();
}

void CollisionChecker::OnTriggerEnter(Collider* other) {
  GameObject* object = other->gameObject;
  if (object->CompareTag(kDestructableTag)) {
    if (ObstacleDestroyer* destroyer = Destroyer()) destroyer->DestroyObstacle(other);
  } else if (object->CompareTag(ITriggerInteractions::kTag)) {
    if (auto* target = object->GetComponent<ITriggerInteractions>()) {
      target->InteractWithMeOnEnter(transform);
    }
  }
}

void CollisionChecker::OnTriggerExit(Collider* other) {
  GameObject* object = other->gameObject;
  if (!object->CompareTag(ITriggerInteractions::kTag)) return;
  if (auto* target = object->GetComponent<ITriggerInteractions>()) {
    target->InteractWithMeOnExit(transform);
  }
}

void CollisionChecker::OnCollisionEnter(const Collision& collision) {
  if (_isParkingMode) {
    CountParkingHit(collision);
  } else if (rb && _speedBeforeStep > kHardKnockSpeed) {
    KnockAtSpeed(collision);
  }
}

void CollisionChecker::CountParkingHit(const Collision& collision) {
  // Crashed: nothing counts until the continue reward re-arms the checker.
  if (OneTimeCollision) return;
  OneTimeCollision = true;
  ParkingCrash();
  // The contact is kept for `ParkingModeGPManager`, which takes from its normal the direction to
  // push the bus when play continues.
  _hasContactPoint = collision.contactCount() > 0;
  if (_hasContactPoint) _collisionContactPoint = collision.GetContact(0);
}

void CollisionChecker::KnockAtSpeed(const Collision& collision) {
  CollisionCheckLinks* links = CollisionCheckLinks::Instance();
  if (links) links->PlayAngryVoice();
  const int human = Engine::Current().GetLayers().NameToLayer(kHumanLayer);
  // Tested after the voice has played: hitting something on the human layer is heard but costs no
  // mood or skill bar.
  if (collision.gameObject && collision.gameObject->layer == human) return;
  if (!links) return;
  // The pointer leads to the mood value itself, which is changed in place. The clamp stops it at
  // empty: 0.03 less 0.05 gives 0.
  if (float* mood = links->PassengerMoodBar())
    *mood = std::clamp(*mood - kMoodPerKnock, 0.0f, 1.0f);
  links->ReduceStarBar(kStarBarPerKnock);
}

void CollisionChecker::ParkingCrash() {
  ++_hitCountForPakring;
  CollisionCheckLinks* links = CollisionCheckLinks::Instance();
  if (!links) return;
  links->ReduceStarBar(kStarBarPerParkingHit);
  links->PlayCollidedSound();
  if (GameObject* bus = links->LevelActiveBus()) HoldLevelBus(*links, *bus);
}

// Holds the bus at full brake behind the crash panel until `ContinueOnVehicleCrashAsReward`
// releases the brake and turns the warning sources back on.
void CollisionChecker::HoldLevelBus(CollisionCheckLinks& links, GameObject& bus) {
  if (auto* input = bus.GetComponent<VehicleInput>()) input->ApplyExternalBrakes(1.0f);
  links.ShowCrashPanel();
  links.ResetComercialBrakePopup(true, 0.0f);
  if (auto* sounds = bus.GetComponent<BusWarningSounds>())
    sounds->DisableReverseAndWarningSources();
}

}  // namespace wh

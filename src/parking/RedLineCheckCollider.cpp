/*
 * Physics callbacks collect the obstacles in the zone, and the frame update drops dead ones and
 * tells the bus's audio only when the answer changes. The audio is looked up on enabling, so the
 * bus must exist by then for the beep to work.
 */
#include "parking/RedLineCheckCollider.h"

#include <algorithm>

#include "parking/CollisionCheckLinks.h"
#include "parking/CollisionChecker.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "state/ITriggerInteractions.h"
#include "vehicle/BusWarningSounds.h"

namespace wh {

void RedLineCheckCollider::OnEnable() {
  CollisionCheckLinks* links = CollisionCheckLinks::Instance();
  GameObject* bus = links ? links->LevelActiveBus() : nullptr;
  _vAudio = bus ? bus->GetComponent<BusWarningSounds>() : nullptr;
}

void RedLineCheckCollider::OnDisable() {
  _inside.clear();
  _isObstacleTooNear = false;
  _soundTriggered = false;
  // Update no longer runs once disabled, so the beep has to be switched off here.
  if (_vAudio) _vAudio->BusIsNearObstacleWarningBeepHandler(false);
}

void RedLineCheckCollider::Update() {
  std::erase_if(_inside, [](const Ref<Collider>& c) { return !c || !c->IsActiveAndEnabled(); });
  _isObstacleTooNear = !_inside.empty();
  if (!_vAudio || _isObstacleTooNear == _soundTriggered) return;
  _soundTriggered = _isObstacleTooNear;
  _vAudio->BusIsNearObstacleWarningBeepHandler(_soundTriggered);
}

// The zone rides the bus on a body of its own, so it also overlaps the bus's own colliders.
bool RedLineCheckCollider::OwnBus(const Collider& other) const {
  return other.transform->Root() == transform->Root();
}

// The exclusions come first, so they hold for solid colliders too; after them a wall passes as
// solid, and a trigger passes only with the destructable tag.
bool RedLineCheckCollider::IsObstacle(const Collider& other) const {
  if (OwnBus(other) || other.gameObject->CompareTag(ITriggerInteractions::kTag)) return false;
  return !other.isTrigger() || other.gameObject->CompareTag(CollisionChecker::kDestructableTag);
}

void RedLineCheckCollider::OnTriggerStay(Collider* other) {
  if (!IsObstacle(*other)) return;
  // Stay repeats while the overlap lasts, so the search keeps one entry per collider.
  if (std::find(_inside.begin(), _inside.end(), other) == _inside.end())
    _inside.emplace_back(other);
  _isObstacleTooNear = true;
}

void RedLineCheckCollider::OnTriggerExit(Collider* other) {
  std::erase_if(_inside, [other](const Ref<Collider>& c) { return !c || c.Get() == other; });
  _isObstacleTooNear = !_inside.empty();
}

}  // namespace wh

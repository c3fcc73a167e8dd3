#include "parking/RedLineCheckCollider.h"

#include "parking/CollisionCheckLinks.h"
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
  _isObstacleTooNear = false;
  _soundTriggered = false;
  if (_vAudio) _vAudio->BusIsNearObstacleWarningBeepHandler(false);
}

void RedLineCheckCollider::Update() {
  if (!_vAudio || _isObstacleTooNear == _soundTriggered) return;
  _soundTriggered = _isObstacleTooNear;
  _vAudio->BusIsNearObstacleWarningBeepHandler(_soundTriggered);
}

// The zone rides the bus on a body of its own, so it also overlaps the bus's own colliders.
bool RedLineCheckCollider::OwnBus(const Collider& other) const {
  return other.transform->Root() == transform->Root();
}

void RedLineCheckCollider::OnTriggerStay(Collider* other) {
  if (OwnBus(*other) || other->gameObject->CompareTag(ITriggerInteractions::kTag)) return;
  _isObstacleTooNear = true;
}

void RedLineCheckCollider::OnTriggerExit(Collider* other) {
  if (OwnBus(*other)) return;
  _isObstacleTooNear = false;
}

}  // namespace wh

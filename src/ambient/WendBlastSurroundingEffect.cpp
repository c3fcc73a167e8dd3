/*
 * Start kills and books the later push, and the first Update books the removal. kPushAfter has to
 * stay below kLifetime for the push to come while the object still exists. Both sphere queries
 * refill found_, so its contents count only within the method that asked.
 */
#include "ambient/WendBlastSurroundingEffect.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace wh {

void WendBlastSurroundingEffect::Start() {
  KillPedestrians();
  Invoke([this] { PushBodies(); }, kPushAfter);
}

void WendBlastSurroundingEffect::Update() {
  // Without the flag every frame would book another removal.
  if (destroyScheduled_) return;
  destroyScheduled_ = true;
  Destroy(gameObject, kLifetime);
}

void WendBlastSurroundingEffect::KillPedestrians() {
  Physics::OverlapSphereNonAlloc(transform->Position(), BlastRadius, found_, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide);
  for (Collider* collider : found_) {
    if (auto* agent = collider->gameObject->GetComponent<PedestrianAgent>()) agent->Kill();
  }
}

void WendBlastSurroundingEffect::PushBodies() {
  // Asked again instead of reusing the first result, whose collider pointers may be stale after
  // the delay.
  Physics::OverlapSphereNonAlloc(transform->Position(), BlastRadius, found_, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide);
  std::vector<Rigidbody*> pushed;
  for (Collider* collider : found_) {
    Rigidbody* body = collider->attachedRigidbody();
    // A body with several colliders turns up once for each; the list gives it a single push.
    if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    pushed.push_back(body);
    // A kinematic body ignores forces, so it is made dynamic first.
    body->SetIsKinematic(false);
    body->AddExplosionForce(power, body->position(), kPushRadius);
  }
}

}  // namespace wh

/*
 * Entering colliders are filtered by layer and name, then traced up to their car's root, which is
 * handed to the traffic manager for removal. Each enabling starts a new timed switch-off.
 */
#include "parking/TrafficRemover.h"

#include "platform/core/Engine.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/physics/Collider.h"

namespace wh {

void TrafficRemover::OnEnable() {
  Invoke([this] { gameObject->SetActive(false); }, kActiveTime);
}

void TrafficRemover::OnTriggerEnter(Collider* other) {
  GameObject* object = other->gameObject;
  if (object->layer != Engine::Current().GetLayers().NameToLayer(kTrafficLayer)) return;
  if (object->name == kFrontTriggerName) return;
  // A car's colliders sit three levels below its root: root / Body / Colliders / collider.
  Transform* parent = object->transform->Parent();
  Transform* grandparent = parent ? parent->Parent() : nullptr;
  Transform* root = grandparent ? grandparent->Parent() : nullptr;
  // A collider nested less deeply has no such ancestor and is ignored.
  if (!root) return;
  if (TrafficManager::Instance) TrafficManager::Instance->RemoveVehicle(root->gameObject);
}

}  // namespace wh

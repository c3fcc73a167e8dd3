/*
 * Refills the manager's spawn points from a sphere query round this object. The list is replaced
 * on each call, not added to.
 */
#include "ambient/WendSpawnActivator.h"

#include "ambient/WendGameManager.h"
#include "ambient/WendNodeIdentity.h"
#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianPlace.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace wh {

void WendSpawnActivator::ActivateHumanSpawnPoint(WendGameManager* GameManager) {
  if (!GameManager) return;
  const int layer = Engine::Current().GetLayers().NameToLayer(kNodeLayer);
  // A negative index must not be shifted, so a layer name that is not found searches all layers;
  // the component check below still drops whatever is no node.
  const uint32_t mask = layer >= 0 ? 1u << layer : Physics::kAllLayers;
  Physics::OverlapSphereNonAlloc(transform->Position(), GameManager->PlayerDistance, found_, mask,
                                 QueryTriggerInteraction::Collide);
  std::vector<WendNodeIdentity*>& points = GameManager->SpawnPoints;
  points.clear();
  for (Collider* collider : found_) {
    auto* node = collider->gameObject->GetComponent<WendNodeIdentity>();
    if (!node) continue;
    points.push_back(node);
    if (PedestrianPlace* place = node->Place()) place->active = true;
  }
}

}  // namespace wh

/*
 * Measures the distance to the player on a timer and removes a pedestrian that is too far away. It
 * goes through the manager when there is one, because the manager's lists hold the pedestrian.
 */
#include "ambient/WendHumanTrafficManager.h"

#include "ambient/WendGameManager.h"
#include "platform/core/Engine.h"

namespace wh {

void WendHumanTrafficManager::Update() {
  delay += Time::DeltaTime();
  if (delay < kCheckEvery) return;
  delay = 0.0f;
  CheckDistance();
}

void WendHumanTrafficManager::CheckDistance() {
  if (!DeleteBasednplayer || !Player) return;
  const float d = Vector3::Distance(transform->Position(), Player->transform->Position());
  if (d <= dist) return;
  if (WendGameManager* manager = WendGameManager::instance) {
    manager->DestroyPedestrian(gameObject);
  } else {
    Destroy(gameObject);
  }
}

}  // namespace wh

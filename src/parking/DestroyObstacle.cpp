#include "parking/DestroyObstacle.h"

#include "platform/core/Engine.h"

namespace wh {

void DestroyObstacle::Update() {
  timeSpent += Time::DeltaTime();
  if (timeSpent < TimeToDestroy) return;
  timeSpent = 0.0f;
  // If either object is gone there is no distance to measure, and the copy stays.
  if (!activePlayer || !OrgObjectToEnable) return;
  const float away = Vector3::Distance(activePlayer->transform->Position(),
                                       OrgObjectToEnable->transform->Position());
  // With checks every 4 s, a bus 15 m away at one check leaves the copy lying; 25 m at the next
  // brings the prop back.
  if (away > kAwayDistance) Destruction();
}

void DestroyObstacle::Destruction() {
  if (OrgObjectToEnable) OrgObjectToEnable->SetActive(true);
  wh::Destroy(gameObject);
}

}  // namespace wh

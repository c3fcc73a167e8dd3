#include "parking/CheckIfOnGround.h"

#include "parking/PedestrianGroundKeeper.h"
#include "platform/core/Engine.h"

namespace wh {

void CheckIfOnGround::Update() {
  delay += Time::DeltaTime();
  if (delay < kCheckEvery) return;
  // Starts from zero again and drops the overshoot, so checks are at least 5 s apart.
  delay = 0.0f;
  CheckHeight();
}

void CheckIfOnGround::CheckHeight() {
  PedestrianGroundKeeper* keeper = PedestrianGroundKeeper::Instance();
  Transform* marker = keeper ? keeper->belowGroundObj() : nullptr;
  // Without a keeper or marker there is no height to compare with, so nothing is removed.
  if (!marker || transform->Position().y > marker->Position().y) return;
  keeper->DestroyPedestrian(objToDestroy ? objToDestroy.Get() : gameObject);
}

}  // namespace wh

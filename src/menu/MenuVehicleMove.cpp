#include "menu/MenuVehicleMove.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"

namespace wh {

void MenuVehicleMove::MoveMe(bool shouldDeactive, Transform* moveTowardsTransform,
                             bool movingForward, bool movingTowardsEndPoint) {
  if (!moveTowardsTransform) return;
  RestartRoutine(_moveMeCo, Move(Ref<Transform>(moveTowardsTransform), shouldDeactive,
                                 movingForward, movingTowardsEndPoint));
}

Routine MenuVehicleMove::Move(Ref<Transform> target, bool shouldDeactive, bool movingForward,
                              bool movingTowardsEndPoint) {
  const Vector3 start = transform->Position();
  float elapsed = 0.0f;
  bool braking = false;
  while (elapsed <= kMoveSeconds) {
    co_await NextFrame();
    if (!target) co_return;
    elapsed += Time::DeltaTime();
    // The tyres spin fast at first and slow as the bus comes to its mark.
    const float spin = (kMoveSeconds / std::max(elapsed, 1e-3f) - 0.9f) * (movingForward ? 1 : -1);
    for (Ref<Transform>& tyre : _myTyres)
      if (tyre) tyre->Rotate({spin, 0.0f, 0.0f});
    const float linear = elapsed / kMoveSeconds;
    const float f = std::clamp(
        movingTowardsEndPoint ? linear : 1.0f - std::pow(1.0f - std::min(linear, 1.0f), 5.0f), 0.0f,
        1.0f);
    transform->SetPosition(start + (target->Position() - start) * f);
    // The last second of an arrival rocks the body on its springs; started once, it plays out.
    if (elapsed >= kMoveSeconds - 1.0f && !shouldDeactive && _animator && !braking) {
      _animator->Play(movingForward ? "StopForward" : "StopReverse");
      braking = true;
    }
  }
  transform->SetPositionAndRotation(target->Position(), target->Rotation());
  if (shouldDeactive) gameObject->SetActive(false);
}

}  // namespace wh

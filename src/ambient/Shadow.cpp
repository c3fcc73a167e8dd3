/*
 * Each update starts again from the parent's position, so offsets never add up over frames. The
 * yaw is set before the offset is applied, because the offset runs along the axes that yaw has
 * just turned.
 */
#include "ambient/Shadow.h"

#include "platform/physics/Physics.h"

namespace wh {

void Shadow::Start() {
  transform->SetParent(nullptr, true);
}

void Shadow::Update() {
  Transform* parent = shadowParent.Get();
  if (!parent) return;
  position = parent->Position();
  if (!_dontFollowRotatoion) {
    rotation = Quaternion::Euler(0.0f, parent->LocalEulerAngles().y, 0.0f);
    transform->SetRotation(rotation);
  }
  // position.y still holds the parent's height here; Height returns it when there is neither a
  // node to follow nor a ground hit.
  position.y = Height(*parent);
  position += transform->Forward() * positionOffset.z;
  position += transform->Right() * positionOffset.x;
  position += transform->Up() * positionOffset.y;
  transform->SetPosition(position);
}

float Shadow::Height(const Transform& parent) {
  if (!_useRayCastYPos) {
    const Transform* follow = yPosFollow.Get();
    return follow ? follow->Position().y : position.y;
  }
  const Vector3 up = parent.Up();
  // With an upright parent up.y is 1, so ground at 2 and the default 0.5 give 2.5; a tilted parent
  // lifts less.
  if (Physics::Raycast(parent.Position(), -up, hit, rayLength, groundLayer))
    return hit.point.y + up.y * heightAboveGround;
  // Off the ground (over a gap, in the air): the parent's own height stays.
  return position.y;
}

}  // namespace wh

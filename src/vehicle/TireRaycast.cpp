// Ground following by one ray a frame.
#include "vehicle/TireRaycast.h"

namespace wh {

void TireRaycast::Start() {
  GameObject* aux = GameObject::Create("MyXZTransform", transform->Parent());
  aux->transform->SetPosition(transform->Position());
  _myXZTransform = aux->transform;
}

void TireRaycast::Update() {
  if (!_myXZTransform) return;
  const Vector3 up = transform->Up();
  // Without a hit the node keeps its last place.
  if (!Physics::Raycast(transform->Position(), -up, hit, rayLength, groundLayer)) return;
  const Vector3 xz = _myXZTransform->Position();
  // Only the height comes from the ray: ground at 2.0 under an upright node with height 0.5 puts
  // it at 2.5.
  transform->SetPosition({xz.x, hit.point.y + up.y * suspensionHeight, xz.z});
}

}  // namespace wh

// Builds a traffic car object of one kind: body meshes with their own materials, the collider
// hierarchy traffic clearing relies on (root / Body / Colliders / collider, on the "Traffic"
// layer, with a "FrontTrigger"), lamps with flares, and a kinematic body.
#pragma once

namespace wh {

class GameObject;
class Transform;

class TrafficCarBuilder {
 public:
  static GameObject* Build(int kind, Transform* parent, int index);
};

}  // namespace wh

// A cash pickup lying on the road: a trigger the bus drives through and a spinning stack of
// notes above it.
#pragma once

namespace wh {

class GameObject;
class Transform;
struct Vector3;

GameObject* BuildCashPickup(Transform* parent, const Vector3& onRoad);

}  // namespace wh

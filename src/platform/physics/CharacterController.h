// A walking capsule moved by collide-and-slide: it climbs steps and slopes up to a limit,
// slides along walls, rides on moving ground and reports whether it stands on something.
// The capsule stands on the object's position (its feet); it has no collider of its own, so
// the layers it collides with (layerMask) should not include its own object's colliders.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Physics.h"

namespace wh {

class Transform;

class CharacterController : public Component {
 public:
  enum CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

  float height = 1.8f;
  float radius = 0.3f;
  float stepOffset = 0.35f;
  float slopeLimit = 45.0f;  // degrees
  // Gap kept from surfaces so that the next cast does not start inside them.
  float skinWidth = 0.02f;
  uint32_t layerMask = Physics::kDefaultRaycastLayers;

  // Moves by `motion` (world metres) and returns what was touched on the way.
  uint8_t Move(const Vector3& motion);
  // Move with `speed` (m/s) over the frame's time, with gravity pulling it down.
  uint8_t SimpleMove(const Vector3& speed);
  bool isGrounded() const { return grounded_; }
  Vector3 velocity() const { return velocity_; }
  CollisionFlags collisionFlags() const { return flags_; }

 private:
  Vector3 RideGround();
  Vector3 SlideHorizontal(Vector3 feet, Vector3 motion);
  Vector3 SettleDown(Vector3 feet, float drop);
  bool CastBody(const Vector3& feet, const Vector3& direction, float distance,
                RaycastHit& hit) const;

  bool grounded_ = false;
  Vector3 velocity_;
  float fallSpeed_ = 0.0f;
  CollisionFlags flags_ = None;
  // The ground stood on, and where on it (in its own frame) the feet were.
  Transform* ground_ = nullptr;
  Vector3 groundLocal_;
  Vector3 groundWorld_;
};

}  // namespace wh

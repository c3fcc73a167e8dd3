// Convenience reads of a cast result.
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace wh {

Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

// A collider held by a body answers with the body's transform, so a hit on a child collider leads
// to the object that moves.
Transform* RaycastHit::transform() const {
  if (!collider) return nullptr;
  Rigidbody* body = collider->attachedRigidbody();
  return body ? body->transform : collider->transform;
}

}  // namespace wh

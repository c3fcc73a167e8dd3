// The record handed to OnCollisionEnter/Stay/Exit: the other collider, its body and the points
// of contact, seen from the behaviour's own side.
#pragma once

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/physics/ContactPoint.h"

namespace wh {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, or null for a static collider
  // The other body's object when it has one, else the other collider's object.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;
  // Velocity of the other body relative to this one at the start of the step (before the
  // solver resolved the impact), so a first contact reports the speed of the impact.
  Vector3 relativeVelocity;
  // Total impulse the solver applied to resolve the contact in the step, acting on this side.
  Vector3 impulse;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const {
    return contacts.at(static_cast<size_t>(index));
  }
};

}  // namespace wh

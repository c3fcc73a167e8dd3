// Small scene builders shared by the physics tests: a ground slab, boxes and bodies.
#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace wh::testing_physics {

// A 100 m × 100 m slab whose top face is at y = 0.
inline BoxCollider* MakeGround(const char* name = "Ground") {
  GameObject* g = GameObject::Create(name);
  g->transform->SetPosition({0.0f, -0.5f, 0.0f});
  auto* box = g->AddComponent<BoxCollider>();
  box->SetSize({100.0f, 1.0f, 100.0f});
  return box;
}

inline BoxCollider* MakeBox(const char* name, const Vector3& position, const Vector3& size,
                            int layer = 0) {
  GameObject* o = GameObject::Create(name);
  o->layer = layer;
  o->transform->SetPosition(position);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

inline Rigidbody* MakeBody(const char* name, const Vector3& position, const Vector3& size,
                           float mass, int layer = 0) {
  BoxCollider* box = MakeBox(name, position, size, layer);
  auto* body = box->gameObject->AddComponent<Rigidbody>();
  body->SetMass(mass);
  return body;
}

}  // namespace wh::testing_physics

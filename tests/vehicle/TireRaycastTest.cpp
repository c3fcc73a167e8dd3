// Ground following: the node keeps its height above the ground below it and the horizontal
// place it started at under its parent; with no ground in reach it rides with its parent.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "vehicle/TireRaycast.h"

namespace wh {
namespace {

TEST(TireRaycastTest, KeepsItsHeightAboveTheGroundBelow) {
  Engine engine;
  GameObject* step = GameObject::Create("Step");
  step->transform->SetPosition({0.0f, 0.25f, 5.0f});
  step->AddComponent<BoxCollider>()->SetSize({10.0f, 0.5f, 10.0f});  // top at 0.5
  GameObject* bus = GameObject::Create("Bus");
  GameObject* spray = GameObject::Create("Spray", bus->transform);
  spray->transform->SetLocalPosition({1.0f, 1.0f, 2.0f});
  auto* follow = spray->AddComponent<TireRaycast>();
  follow->rayLength = 2.0f;
  follow->suspensionHeight = 0.3f;
  engine.RunFrames(2);
  EXPECT_NE(bus->transform->Find("MyXZTransform"), nullptr);
  EXPECT_LT(Vector3::Distance(spray->transform->Position(), {1.0f, 0.8f, 2.0f}), 1e-4f);
  // The bus moves on: the node follows it across; off the step's edge the ray finds nothing
  // within reach and the node just rides along with the bus.
  bus->transform->SetPosition({0.0f, 0.0f, 5.0f});
  engine.RunFrame();
  EXPECT_LT(Vector3::Distance(spray->transform->Position(), {1.0f, 0.8f, 7.0f}), 1e-4f);
  bus->transform->SetPosition({0.0f, 0.0f, 20.0f});
  engine.RunFrame();
  EXPECT_LT(Vector3::Distance(spray->transform->Position(), {1.0f, 0.8f, 22.0f}), 1e-4f);
}

}  // namespace
}  // namespace wh

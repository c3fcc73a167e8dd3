// The bus controller's casts for the cameras: from inside the bus they look past every collider
// of the bus and past trigger volumes, and they leave every layer as it was.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/VehicleTestBus.h"

namespace wh {
namespace {

using vehicle_test::MakeGround;
using vehicle_test::TestBus;

TEST(Torv_CarControllerV3CastsTest, CastsFromInsideTheBusReachPastItAndTriggers) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  MakeGround();
  TestBus bus;
  // A bumper object carrying two colliders, in front of the chassis on the casts' path, on a
  // layer of its own; and a trigger volume on the bus.
  GameObject* bumper = GameObject::Create("Bumper", bus.root->transform);
  bumper->layer = 9;
  bumper->transform->SetLocalPosition({0.0f, 1.3f, 2.5f});
  bumper->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 0.5f});
  auto* second = bumper->AddComponent<BoxCollider>();
  second->SetSize({2.0f, 1.0f, 0.5f});
  second->SetCenter({0.0f, 0.0f, 0.5f});
  auto* sensor = GameObject::Create("Sensor", bus.root->transform)->AddComponent<BoxCollider>();
  sensor->transform->SetLocalPosition({0.0f, 1.3f, 3.5f});
  sensor->SetIsTrigger(true);
  // Beyond the bus: a stop's trigger volume, then a wall whose face is at z = 7.5.
  GameObject* stop = GameObject::Create("Stop");
  stop->transform->SetPosition({0.0f, 1.3f, 5.0f});
  stop->AddComponent<BoxCollider>()->SetIsTrigger(true);
  GameObject* wall = GameObject::Create("Wall");
  wall->transform->SetPosition({0.0f, 2.0f, 8.0f});
  wall->AddComponent<BoxCollider>()->SetSize({6.0f, 4.0f, 1.0f});
  engine.RunFor(0.3);
  ASSERT_TRUE(Physics::queriesHitTriggers());

  std::vector<Collider*> colliders;
  bus.root->GetComponentsInChildren<Collider>(colliders, true);
  std::vector<int> layers;
  for (Collider* c : colliders) layers.push_back(c->gameObject->layer);

  Torv_CarControllerV3& c = *bus.controller;
  const Vector3 inside = bus.root->transform->Position() + Vector3(0.0f, 1.3f, 0.0f);
  const Vector3 hit = c.RaycastOthers(inside, inside + Vector3(0.0f, 0.0f, 20.0f), ~0u);
  EXPECT_NEAR(hit.z, 7.5f, 1e-3f);
  const float distance = c.SphereRaycastOthers(inside, Vector3::Forward(), 0.3f, 20.0f, ~0u);
  EXPECT_NEAR(distance, 7.5f - 0.3f - inside.z, 1e-2f);
  // Nothing within reach: the end of the segment, the full distance.
  const Vector3 up = inside + Vector3(0.0f, 10.0f, 0.0f);
  EXPECT_EQ(c.RaycastOthers(inside, up, ~0u), up);
  EXPECT_EQ(c.SphereRaycastOthers(inside, Vector3::Up(), 0.3f, 10.0f, ~0u), 10.0f);

  std::vector<int> after;
  for (Collider* col : colliders) after.push_back(col->gameObject->layer);
  EXPECT_EQ(after, layers);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh

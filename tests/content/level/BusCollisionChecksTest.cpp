// The collision checks on a level bus: a prop inside the near-obstacle zone but clear of the
// body is only an obstacle too near, a prop the body drives into is knocked, and the traffic
// clearer waits switched off.
#include <gtest/gtest.h>

#include "content/level/BusCollisionChecks.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/BusSettings.h"
#include "parking/CollisionChecker.h"
#include "parking/ObstacleDestroyer.h"
#include "parking/RedLineCheckCollider.h"
#include "parking/TrafficRemover.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

TEST(BusCollisionChecksTest, OnlyWhatTheBodyTouchesIsKnockedAndTheZonesReportToThemselves) {
  const auto savedMode = MainMenuManager::SelectedMode;
  MainMenuManager::SelectedMode = UiModeSelection::Modes::CityFreeDrive;
  Engine engine;
  GameObject* bus;
  GameObject* prop;
  {
    Engine::WakeDeferral building(engine);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    bus = BuildBus(BusSettings::BuiltIn());
    AddBusCollisionChecks(*bus);
    // A knockable post half a metre clear of the body's side.
    const float side = bus->transform->Find("Body/Upper")->GetComponent<BoxCollider>()->size().x;
    prop = GameObject::Create("Post");
    prop->tag = CollisionChecker::kDestructableTag;
    prop->transform->SetPosition({side * 0.5f + 0.6f, 1.5f, 0});
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-0.1f, -1, -0.1f}, {0.1f, -1, -0.1f}, {0, -1, 0.1f}, {0, 1, 0}};
    mesh->triangles = {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3};
    auto* collider = prop->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    collider->SetIsTrigger(true);
  }
  ASSERT_NE(bus->GetComponent<CollisionChecker>(), nullptr);
  ASSERT_NE(bus->GetComponent<ObstacleDestroyer>(), nullptr);
  Transform* remover = bus->transform->Find("TrafficRemover");
  ASSERT_TRUE(remover && remover->GetComponent<TrafficRemover>());
  EXPECT_FALSE(remover->gameObject->ActiveSelf());
  auto* redLine = bus->GetComponentInChildren<RedLineCheckCollider>();
  ASSERT_NE(redLine, nullptr);

  engine.RunFor(1.0);
  EXPECT_TRUE(prop->ActiveSelf());
  EXPECT_TRUE(redLine->IsObstacleTooNear());

  // Now the post stands inside the body itself.
  prop->transform->SetPosition({0, 1.5f, 0});
  engine.RunFor(0.2);
  EXPECT_FALSE(prop->ActiveSelf());
  MainMenuManager::SelectedMode = savedMode;
}

}  // namespace
}  // namespace wh

// The collision checks on a level bus: a prop inside the near-obstacle zone but clear of the
// body is only an obstacle too near, a prop the body drives into is knocked, and the traffic
// clearer waits switched off.
#include <gtest/gtest.h>

#include "content/level/BusCollisionChecks.h"
#include "content/level/LevelCollisionLinks.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/BusSettings.h"
#include "game/GamePlayManager.h"
#include "parking/CollisionCheckLinks.h"
#include "parking/CollisionChecker.h"
#include "parking/CollisionTestLinks.h"
#include "parking/ObstacleDestroyer.h"
#include "parking/RedLineCheckCollider.h"
#include "parking/TrafficRemover.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "state/ITriggerInteractions.h"
#include "state/MainMenuManager.h"
#include "transport/BusTerminalManager.h"
#include "vehicle/V_Audio.h"
#include "vehicle/VehicleInput.h"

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

// A bus at rest in a stop's bay, with the kerb and platform beside it, the stop's own trigger
// around it and a passer-by's sensor reaching into the zone, hears no warning; a cone a metre
// behind it while it reverses takes over from the reverse beep.
TEST(BusCollisionChecksTest, ABusInAnEmptyBayBeepsNotAndAConeBehindItInReverseDoes) {
  const auto savedMode = MainMenuManager::SelectedMode;
  MainMenuManager::SelectedMode = UiModeSelection::Modes::CityPickDrop;
  Log::SetConsoleEnabled(false);
  Engine engine;
  RecordingLinks links;
  GameObject* bus;
  float rear;
  auto box = [](const char* name, const char* tag, const Vector3& at, const Vector3& size,
                bool trigger) {
    GameObject* o = GameObject::Create(name);
    o->tag = tag;
    o->transform->SetPosition(at);
    auto* collider = o->AddComponent<BoxCollider>();
    collider->SetSize(size);
    collider->SetIsTrigger(trigger);
    return o;
  };
  {
    Engine::WakeDeferral building(engine);
    box("Road", "Untagged", {0, -0.5f, 0}, {100, 1, 100}, false);
    bus = BuildBus(BusSettings::BuiltIn());
    links.bus = bus;
    AddBusCollisionChecks(*bus);
    const Vector3 body = bus->transform->Find("Body/Upper")->GetComponent<BoxCollider>()->size();
    rear = -body.z * 0.5f;
    const float side = body.x * 0.5f;
    // The kerb and the platform behind it, half a metre from the bus's side.
    box("Platform", "Untagged", {side + 0.5f + 1.5f, 0.075f, 0}, {3, 0.15f, 30}, false);
    box("Terminal", ITriggerInteractions::kTag, {0, 1.5f, 0}, {6, 3, 16}, true);
    box("PedestrianSensor", "Untagged", {side + 0.8f, 1.0f, 0}, {0.6f, 2, 0.6f}, true);
  }
  auto* redLine = bus->GetComponentInChildren<RedLineCheckCollider>();
  auto* audio = bus->GetComponent<V_Audio>();
  ASSERT_TRUE(redLine && audio);
  engine.RunFor(1.5);
  EXPECT_FALSE(redLine->IsObstacleTooNear());
  EXPECT_EQ(audio->GetWarningBeepAS(), nullptr);

  audio->BusReverseAudioHandler(true);
  ASSERT_TRUE(audio->GetBusReverseAS()->IsPlaying());
  GameObject* cone;
  {
    Engine::WakeDeferral building(engine);
    const Vector3 behind = bus->transform->TransformPoint({0, 0, rear - 1.0f});
    cone = box("Cone", CollisionChecker::kDestructableTag, {behind.x, 0.375f, behind.z},
               {0.3f, 0.75f, 0.3f}, true);
  }
  engine.RunFor(0.3);
  EXPECT_TRUE(redLine->IsObstacleTooNear());
  ASSERT_NE(audio->GetWarningBeepAS(), nullptr);
  EXPECT_TRUE(audio->GetWarningBeepAS()->IsPlaying());
  EXPECT_FALSE(audio->GetBusReverseAS()->IsPlaying());

  // Knocked away (its object switched off inside the zone), it stops counting.
  cone->SetActive(false);
  engine.RunFor(0.3);
  EXPECT_FALSE(redLine->IsObstacleTooNear());
  EXPECT_FALSE(audio->GetWarningBeepAS()->IsPlaying());
  EXPECT_TRUE(audio->GetBusReverseAS()->IsPlaying());
  Log::SetConsoleEnabled(true);
  MainMenuManager::SelectedMode = savedMode;
}

TEST(BusCollisionChecksTest, AParkingCrashHoldsTheLevelsBusAndShowsTheLevelsCrashPanel) {
  const auto savedMode = MainMenuManager::SelectedMode;
  MainMenuManager::SelectedMode = UiModeSelection::Modes::BusParking;
  Log::SetConsoleEnabled(false);
  Engine engine;
  GamePlayManager* manager;
  GameObject* host;
  {
    Engine::WakeDeferral building(engine);
    host = GameObject::Create("GamePlayManager");
    manager = host->AddComponent<GamePlayManager>();
    host->AddComponent<LevelCollisionLinks>();
    manager->CrashPanel = GameObject::Create("CrashPanel");
    manager->CrashPanel->SetActive(false);
    manager->_busPlayers.push_back(Prefab("CityBus", [] {
      GameObject* bus = BuildBus(BusSettings::BuiltIn());
      bus->AddComponent<VehicleInput>();
      AddBusCollisionChecks(*bus);
      return bus;
    }));
  }
  manager->SpawnBusPlayer({0, 0.5f, 0}, Quaternion::Identity());
  GameObject* bus = manager->GetActivePlayer();
  ASSERT_NE(bus, nullptr);
  bus->SetActive(true);  // no camera rig in this fixture to switch it on
  ASSERT_EQ(CollisionCheckLinks::Instance()->LevelActiveBus(), bus);
  EXPECT_EQ(CollisionCheckLinks::Instance()->PassengerMoodBar(), nullptr);
  auto* stops = GameObject::Create("Stops")->AddComponent<BusTerminalManager>();
  EXPECT_EQ(CollisionCheckLinks::Instance()->PassengerMoodBar(), &stops->passengerMoodBar);

  GameObject* wall = GameObject::Create("Wall");
  Collision hit;
  hit.gameObject = wall;
  hit.transform = wall->transform;
  bus->GetComponent<CollisionChecker>()->OnCollisionEnter(hit);
  EXPECT_TRUE(manager->CrashPanel->ActiveSelf());
  EXPECT_TRUE(bus->GetComponent<VehicleInput>()->_getExternalInput);
  EXPECT_EQ(bus->GetComponent<CollisionChecker>()->GetHitCountForParking(), 1);

  // Without the level manager the links are gone with it.
  wh::Destroy(host);
  engine.RunFrame();
  EXPECT_EQ(CollisionCheckLinks::Instance(), nullptr);
  Log::SetConsoleEnabled(true);
  MainMenuManager::SelectedMode = savedMode;
}

}  // namespace
}  // namespace wh

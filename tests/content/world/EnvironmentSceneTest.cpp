// The environment scene turns a world's layout into its start-up objects: start poses, cash
// pickups, level templates with their hidden parts, traffic, lights, minimap and walkers handed
// to the driving-mode manager; a world without roads still loads, without traffic.
#include <gtest/gtest.h>

#include "content/world/EnvironmentScene.h"
#include "game/AnonObj.h"
#include "game/DrivingModeGpManager.h"
#include "game/ItemCollect.h"
#include "game/PickDropLevel.h"
#include "platform/core/Engine.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

// The scene builder is registered as a plain function, so a test passes its choice through this
// global. SmallWorld reads it when the scene loads, not at registration, so a test can still
// change it after SetUp.
bool withRoads = true;

// Builds the smallest layout that fills each field the tests check, and ignores the options.
// Values differ from item to item so that a mix-up shows: the three start poses have different
// yaws, and the traffic density is 7.
WorldLayout SmallWorld(Transform* parent, const WorldOptions&) {
  WorldLayout world;
  world.mapName = "small";
  world.root = GameObject::Create("SmallWorld", parent);
  if (withRoads) {
    world.roads = std::make_shared<RoadNetwork>();
    const int a = world.roads->AddJunction("A", {0, 0, 0});
    const int b = world.roads->AddJunction("B", {0, 0, 100});
    world.roads->AddRoad("Main", a, b, {}, 3.5f, 10.0f);
    world.roads->Finish();
  }
  world.freeDriveStarts = {{{1, 0, 10}, 0.0f}, {{1, 0, 40}, 90.0f}, {{-1, 0, 70}, 180.0f}};
  world.pickupSpots = {{1, 0, 20}, {-1, 0, 60}};
  // Level 0 starts at z = 5 and level 1 at z = 6, which tells a test which one is active. Both
  // levels' cones share a name, so only their order under the root tells them apart.
  for (int i = 0; i < 2; ++i) {
    WorldLevelRoute route;
    route.start = {{1, 0, 5.0f + i}, 0.0f};
    route.hiddenObjects.push_back(GameObject::Create("Cones", world.root->transform));
    world.levels.push_back(route);
  }
  world.walkways = {{{5, 0, 0}, {5, 0, 100}}};
  world.trafficDensity = 7;
  return world;
}

class EnvironmentSceneTest : public ::testing::Test {
 protected:
  // The menu selection is static and outlives each test's engine, so it is reset both before and
  // after a test. The same builder stands in for both worlds, so whichever one a test loads gets
  // the small layout.
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    withRoads = true;
    RegisterEnvironmentScenes(engine, SmallWorld, SmallWorld);
  }
  void TearDown() override {
    MainMenuManager::ResetSelection();
    Log::SetConsoleEnabled(true);
  }
  Engine engine;
};

// No scene is loaded by hand here: the menu selection and a mode manager are enough to bring the
// environment up.
TEST_F(EnvironmentSceneTest, TheLayoutBecomesStartPosesPickupsLevelsAndTheManagersParts) {
  MainMenuManager::SelectedMode = UiModeSelection::Modes::CityPickDrop;
  MainMenuManager::SelectedDayNightCycle = UiWeatherSelection::DayNightCycle::Night;
  {
    // The inner scope ends the deferral before the engine runs its first frame.
    Engine::WakeDeferral building(engine);
    GameObject::Create("ModeManager")->AddComponent<DrivingModeGpManager>();
  }
  engine.RunFor(0.5);
  DrivingModeGpManager* manager = DrivingModeGpManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(GameObject::Find("Environment/Sky/Moon"), nullptr);

  GameObject* poses = GameObject::Find("Environment/FreeRoamPositions");
  ASSERT_NE(poses, nullptr);
  ASSERT_EQ(poses->transform->ChildCount(), 3);
  Transform* second = poses->transform->GetChild(1);
  // Poses keep the layout's order and are lifted by half a metre: {1, 0, 40} becomes {1, 0.5, 40}.
  EXPECT_EQ(second->Position(), (Vector3{1, 0.5f, 40}));
  EXPECT_NEAR(second->EulerAngles().y, 90.0f, 0.01f);

  GameObject* items = GameObject::Find("Environment/FreeRoamOnRoadItems");
  ASSERT_NE(items, nullptr);
  EXPECT_TRUE(items->ActiveSelf());  // shown in pick-and-drop levels too
  ASSERT_EQ(items->transform->ChildCount(), 2);
  for (Transform* pickup : items->transform->Children()) {
    EXPECT_EQ(pickup->gameObject->tag, "Interactable");
    EXPECT_NE(pickup->gameObject->GetComponent<ItemCollect>(), nullptr);
  }

  ASSERT_EQ(manager->_levels.size(), 2u);
  ASSERT_NE(manager->ActiveLevel(), nullptr);
  // z = 5 is level 0's start; level 1 would give 6.
  EXPECT_EQ(manager->GetPlayerLevelStartPosForActiveLevel()->Position(), (Vector3{1, 0.5f, 5}));
  // Level 0's cones are hidden, level 1's stay.
  std::vector<GameObject*> cones;
  for (Transform* t : GameObject::Find("Environment/SmallWorld")->transform->Children())
    cones.push_back(t->gameObject);
  ASSERT_EQ(cones.size(), 2u);
  EXPECT_FALSE(cones[0]->ActiveSelf());
  EXPECT_TRUE(cones[1]->ActiveSelf());

  EXPECT_TRUE(manager->GetMap()->ActiveSelf());
  EXPECT_TRUE(manager->_trafficLights->ActiveSelf());
  auto* traffic = manager->_trafficComponent->GetComponent<TrafficManager>();
  ASSERT_NE(traffic, nullptr);
  EXPECT_EQ(traffic->vehicleCount, 7);
  EXPECT_EQ(traffic->mapName, "small");
  ASSERT_EQ(manager->_pedesteriansComponents.size(), 1u);
  EXPECT_TRUE(manager->_pedesteriansComponents[0]->ActiveSelf());
}

TEST_F(EnvironmentSceneTest, AWorldWithoutRoadsLoadsWithoutTrafficAndSaysSo) {
  // The capture below must exist before the load, because the warning is logged while the scene is
  // built or in its first frames.
  withRoads = false;
  LogCapture log;
  engine.Scenes().LoadSceneNow("OffroadSceneDay");
  engine.RunFrames(2);
  EXPECT_NE(GameObject::Find("Environment/Sky/Sun"), nullptr);
  EXPECT_EQ(GameObject::Find("Environment/Traffic"), nullptr);
  // Start poses come from the layout's own list, not from the lanes, so all three remain without a
  // road network.
  EXPECT_EQ(GameObject::Find("Environment/FreeRoamPositions")->transform->ChildCount(), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "World small has no road network"));
}

}  // namespace
}  // namespace wh

// The driving-mode manager and the environment's start-up component, on a small environment
// built in code: which environment scene loads, where the bus starts, the road sets, the level's
// hidden parts, traffic and walkers starting, the missing-manager and missing-pose failures, and
// the manager's Instance rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/AnonObj.h"
#include "game/DrivingModeGpManager.h"
#include "game/GamePlayManager.h"
#include "game/PickDropLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Cycle = UiWeatherSelection::DayNightCycle;
using Weather = UiWeatherSelection::Weather;

// The Level constructor registers one builder under each of these names, so the scenes differ in
// name alone. A test tells which one was loaded from the name the builder records.
constexpr const char* kEnvironmentScenes[] = {"CitySceneDay", "CitySceneNight", "OffroadSceneDay",
                                              "OffroadSceneNight"};
// How many levels the environment describes. It sizes the hidden parts and the level prefabs
// alike, so a level number passed to Start for a pick-drop mode has to stay below it.
constexpr int kLevels = 3;

// Gives every level its own start: level 1 is at (110, 0.5, -20). The free-drive poses lie at z =
// 0, so a bus placed at the wrong kind of start cannot pass by coincidence.
Vector3 LevelStart(int level) {
  return {100.0f + 10.0f * static_cast<float>(level), 0.5f, -20.0f};
}

// A level with its own engine: the four environment scenes build the same small environment,
// a level manager (optional) with one bus template, and the driving-mode manager on demand.
class Level {
 public:
  // What the environment scene holds; set before Start.
  int startPoses = 8;
  // Read while the environment scene is being built, which happens inside Start; setting it
  // afterwards has no effect on that level.
  bool withTrafficManager = false;
  // The boarding orchestrator's object, handed to the manager.
  GameObject* terminals = nullptr;

  // Registers the scene builders without running them. They capture this, so the Level must stay
  // where it was constructed, and they read startPoses and withTrafficManager at load time, which
  // lets a test set both after construction.
  explicit Level(bool withLevelManager = true) {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    for (const char* name : kEnvironmentScenes) {
      engine.Scenes().Register(name, [this, name](Scene&) {
        built.push_back(name);
        BuildEnvironment();
      });
    }
    if (withLevelManager) AddLevelManager();
  }
  // The menu selection is static and outlives the engine, so it is reset here as well as in the
  // constructor; otherwise one test's mode or level would reach the next.
  ~Level() {
    MainMenuManager::ResetSelection();
    Log::SetConsoleEnabled(true);
  }

  // Writes the static selection first, so the manager finds this case's mode, time of day, weather
  // and level when it wakes. The call returns 0.3 s into the level, and the waits in the tests
  // count on from there.
  void Start(Modes mode, Cycle cycle = Cycle::Day, Weather weather = Weather::Dry, int level = 0) {
    MainMenuManager::SelectedMode = mode;
    MainMenuManager::SelectedDayNightCycle = cycle;
    MainMenuManager::SelectedWeather = weather;
    MainMenuManager::LevelNo = level;
    {
      // Holds back waking until the scope closes, so the manager already has its terminals object
      // when it wakes.
      Engine::WakeDeferral building(engine);
      manager = GameObject::Create("ModeManager")->AddComponent<DrivingModeGpManager>();
      manager->_busTerminalManager = terminals;
    }
    // The environment scene loads over a few frames, then its objects wake and start.
    engine.RunFor(0.3);
  }

  GameObject* Bus() const { return levelManager ? levelManager->GetActivePlayer() : nullptr; }
  // The level manager starts with its loading screen on, so a hidden screen means that it was told
  // the level is ready. Without a level manager this is false.
  bool Ready() const { return levelManager && !levelManager->_loadingScreen->ActiveSelf(); }

  Engine engine;
  GamePlayManager* levelManager = nullptr;
  DrivingModeGpManager* manager = nullptr;
  // Scene names in the order they were built. Comparing the whole list with a single name also
  // catches a second, unwanted load.
  std::vector<std::string> built;
  // The environment's objects.
  GameObject* rainyRoads = nullptr;
  GameObject* dryRoads = nullptr;
  Transform* poses = nullptr;
  GameObject* pickups = nullptr;
  GameObject* traffic = nullptr;
  GameObject* map = nullptr;
  std::vector<GameObject*> walkers;
  std::vector<std::vector<GameObject*>> levelParts;

 private:
  void AddLevelManager() {
    Engine::WakeDeferral building(engine);
    GameObject* host = GameObject::Create("Host");
    levelManager = host->AddComponent<GamePlayManager>();
    // The factory runs when the bus is spawned, not here. Until then no object called "Bus"
    // exists, which the tests without a bus check with Find.
    levelManager->_busPlayers.push_back(Prefab("Bus", [] { return GameObject::Create("Bus"); }));
    levelManager->_loadingScreen = GameObject::Create("Loading", host->transform);
  }

  // Runs as the scene's builder: creates the objects in their authored state, keeps pointers to
  // them for the tests, then hands the parts to the registered manager. Whatever a test expects to
  // be switched on starts off, and the other way round.
  void BuildEnvironment() {
    GameObject* root = GameObject::Create("Environment");
    auto child = [&](const std::string& name, Transform* parent, bool active) {
      GameObject* o = GameObject::Create(name, parent);
      o->SetActive(active);
      return o;
    };
    // As authored: the dry set on, the rainy one off.
    rainyRoads = child("RainyRoads", root->transform, false);
    dryRoads = child("DryRoads", root->transform, true);
    poses = child("FreeRoamPositions", root->transform, true)->transform;
    for (int i = 0; i < startPoses; ++i) {
      // The poses stand 10 apart along x, from 0 to 70 for the default eight, so x alone
      // identifies the chosen one. With startPoses at 0 the parent exists but has no children.
      child("Start", poses, true)->transform->SetPosition({10.0f * static_cast<float>(i), 0.5f, 0});
    }
    pickups = child("Pickups", root->transform, false);
    child("Cash", pickups->transform, true);

    auto* anon = child("AnonObj", root->transform, true)->AddComponent<AnonObj>();
    anon->_rainyRoads = rainyRoads;
    anon->_dryRoads = dryRoads;
    anon->_freeRoamPos = poses;
    anon->_freeRoamOnRoadItems = pickups;

    DrivingModeGpManager::EnvironmentParts parts;
    levelParts.assign(kLevels, {});
    for (int level = 0; level < kLevels; ++level) {
      AnonObj::LevelEnvParts hidden;
      for (const char* part : {"Cones", "Barrier"}) {
        // Level parts start active, so a part found inactive later was hidden by the code under
        // test.
        GameObject* o = child(part, root->transform, true);
        levelParts[level].push_back(o);
        hidden.Objs.push_back(o);
      }
      anon->_levelEnvParts.push_back(hidden);
      // The level number is captured by value because the prefab's factory runs after this loop
      // has ended.
      parts.levels.push_back(Prefab("Level", [level] {
        GameObject* root = GameObject::Create("Level");
        GameObject* pose = GameObject::Create("Start", root->transform);
        pose->transform->SetPosition(LevelStart(level));
        root->AddComponent<PickDropLevel>()->_playerVehicleLevelStartPos = pose->transform;
        return root;
      }));
    }
    traffic = child("Traffic", root->transform, false);
    if (withTrafficManager) {
      auto network = std::make_shared<RoadNetwork>();
      const int a = network->AddJunction("A", {0, 0, -200});
      const int b = network->AddJunction("B", {0, 0, 200});
      network->AddRoad("Long", a, b, {}, 7.0f, 10.0f);
      // The network is finished after its last road is added and before the traffic manager
      // receives it.
      network->Finish();
      traffic->AddComponent<TrafficManager>()->network = network;
    }
    parts.traffic = traffic;
    map = child("Map", root->transform, false);
    parts.map = map;
    walkers = {child("Walkers A", root->transform, false),
               child("Walkers B", root->transform, false)};
    parts.pedestrians = walkers;
    // Without a registered manager the parts are simply dropped. They are moved into the call, so
    // nothing may read them after it.
    if (DrivingModeGpManager::Instance()) {
      DrivingModeGpManager::Instance()->AttachEnvironment(std::move(parts));
    }
  }
};

TEST(DrivingModeGpManager, LoadsTheEnvironmentSceneOfTheModeAndTimeOfDayAndMakesItActive) {
  struct Case {
    Modes mode;
    Cycle cycle;
    const char* scene;
  };
  const Case cases[] = {
      {Modes::CityPickDrop, Cycle::Day, "CitySceneDay"},
      {Modes::CityFreeDrive, Cycle::Night, "CitySceneNight"},
      {Modes::OffroadPickDrop, Cycle::Night, "OffroadSceneNight"},
      {Modes::OffroadFreeDrive, Cycle::Day, "OffroadSceneDay"},
  };
  // Each case gets a fresh Level, so the list of built scenes starts empty. The four cases name
  // each environment scene once.
  for (const Case& c : cases) {
    Level level;
    level.Start(c.mode, c.cycle);
    EXPECT_EQ(level.built, std::vector<std::string>{c.scene}) << c.scene;
    ASSERT_NE(level.engine.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(level.engine.Scenes().GetActiveScene()->Name(), c.scene);
    EXPECT_EQ(level.manager->RequiredEnvSceneName(), c.scene);
  }
}

TEST(DrivingModeGpManager, FreeDriveStartsTheBusAtAStartPoseWithTrafficAfterOneSecond) {
  Level level;
  level.Start(Modes::CityFreeDrive);
  ASSERT_NE(level.Bus(), nullptr);
  // Which pose is picked depends on the random state, so the test asks the manager for its choice
  // and checks that it is one of the environment's poses and that the bus stands on it.
  Transform* start = level.manager->PlayerFreeRoamPos.Get();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Parent(), level.poses);
  EXPECT_EQ(level.Bus()->transform->Position(), start->Position());
  EXPECT_TRUE(level.Ready());
  EXPECT_TRUE(level.pickups->ActiveSelf());
  EXPECT_TRUE(level.walkers[0]->ActiveSelf() && level.walkers[1]->ActiveSelf());
  // Free drive has no level and shows no minimap.
  EXPECT_EQ(level.manager->ActiveLevel(), nullptr);
  EXPECT_FALSE(level.map->ActiveSelf());
  // Start has run 0.3 s, too short for the one-second delay. The bus appeared within that time, so
  // its second is over by 1.3 s at the latest.
  EXPECT_FALSE(level.traffic->ActiveSelf());
  level.engine.RunFor(1.0);  // a second after the bus
  EXPECT_TRUE(level.traffic->ActiveSelf());
}

TEST(DrivingModeGpManager, TrafficFollowsTheBusAndSwitchesItsLightsOnOnlyAtNight) {
  for (Cycle cycle : {Cycle::Day, Cycle::Night}) {
    Level level;
    level.withTrafficManager = true;
    level.Start(Modes::CityFreeDrive, cycle);
    auto* traffic = level.traffic->GetComponent<TrafficManager>();
    ASSERT_NE(level.Bus(), nullptr);
    EXPECT_EQ(traffic->player, level.Bus()->transform);
    level.engine.RunFor(1.0);  // 1.3 s after the bus: traffic on, lights not yet
    EXPECT_TRUE(level.traffic->ActiveSelf());
    EXPECT_FALSE(traffic->allLightsOn);
    // This brings the time since Start to 1.7 s. At 1.3 s the lights were off even at night, so
    // they come on as a separate step after the traffic itself.
    level.engine.RunFor(0.4);
    EXPECT_EQ(traffic->allLightsOn, cycle == Cycle::Night);
  }
}

TEST(DrivingModeGpManager, FreeDriveStartsRepeatForASeedAndDifferAcrossSeeds) {
  std::set<float> starts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    float first = 0.0f;
    for (int run = 0; run < 2; ++run) {
      Level level;
      // Seeded after the Level is built and right before Start, so the draw for the start pose
      // begins from the same state in both runs.
      Random::InitState(seed);
      level.Start(Modes::OffroadFreeDrive);
      ASSERT_NE(level.Bus(), nullptr);
      const float x = level.Bus()->transform->Position().x;
      // Run 0 sets the reference and run 1 has to match it. The set then gathers the starts of
      // twelve seeds, of which at least four of the eight must differ.
      if (run == 0) first = x;
      EXPECT_EQ(x, first) << "seed " << seed;
      starts.insert(x);
    }
  }
  EXPECT_GE(starts.size(), 4u);
}

TEST(DrivingModeGpManager, PickDropCreatesTheChosenLevelHidesOnlyItsPartsAndStartsThere) {
  Level level;
  level.terminals = GameObject::Create("BusTerminalManager");
  // Switched off beforehand, so finding it active after Start shows that the manager turned it on
  // for the pick-drop mode.
  level.terminals->SetActive(false);
  level.Start(Modes::OffroadPickDrop, Cycle::Day, Weather::Dry, 1);
  ASSERT_NE(level.manager->ActiveLevel(), nullptr);
  EXPECT_EQ(level.manager->GetPlayerLevelStartPosForActiveLevel()->Position(), LevelStart(1));
  ASSERT_NE(level.Bus(), nullptr);
  EXPECT_EQ(level.Bus()->transform->Position(), LevelStart(1));
  EXPECT_TRUE(level.map->ActiveSelf());
  EXPECT_TRUE(level.Ready());
  EXPECT_TRUE(level.terminals->ActiveSelf());
  for (int l = 0; l < kLevels; ++l) {
    // Level 1 was chosen, so its cones and barrier are off while those of levels 0 and 2 stay on.
    for (GameObject* part : level.levelParts[l]) EXPECT_EQ(part->ActiveSelf(), l != 1) << l;
  }
  // The level's end takes the minimap away with the driving view.
  level.levelManager->LevelCompleted();
  level.engine.RunFor(2.1);
  EXPECT_FALSE(level.map->ActiveSelf());
}

TEST(DrivingModeGpManager, AFreeDriveLevelLeavesTheLevelPartsAndTerminalsAlone) {
  Level level;
  level.terminals = GameObject::Create("BusTerminalManager");
  level.terminals->SetActive(false);
  // Level number 1 is selected here too, which shows that the mode, not the number, decides
  // whether parts are hidden.
  level.Start(Modes::CityFreeDrive, Cycle::Day, Weather::Dry, 1);
  EXPECT_FALSE(level.terminals->ActiveSelf());
  for (const auto& parts : level.levelParts) {
    for (GameObject* part : parts) EXPECT_TRUE(part->ActiveSelf());
  }
}

TEST(AnonObj, ByDayTheWeatherPicksTheRoadSetAndByNightTheAuthoredSetsStay) {
  struct Case {
    Cycle cycle;
    Weather weather;
    bool rainyOn, dryOn;
  };
  const Case cases[] = {
      {Cycle::Day, Weather::Rainy, true, false},
      {Cycle::Day, Weather::Dry, false, true},
      {Cycle::Night, Weather::Rainy, false, true},  // as authored
      {Cycle::Night, Weather::Dry, false, true},
  };
  // The rainy night is the telling case: the dry set stays on despite the weather, because by
  // night the sets are left as they were built.
  for (const Case& c : cases) {
    Level level;
    level.Start(Modes::CityPickDrop, c.cycle, c.weather);
    EXPECT_EQ(level.rainyRoads->ActiveSelf(), c.rainyOn);
    EXPECT_EQ(level.dryRoads->ActiveSelf(), c.dryOn);
  }
}

TEST(DrivingModeGpManager, WithoutAStartPoseNoBusIsCreatedAndTheLogSaysWhy) {
  LogCapture log;
  Level level;
  // Has to be set before Start, since the scene builder reads it while the scene loads.
  level.startPoses = 0;
  level.Start(Modes::CityFreeDrive);
  EXPECT_EQ(level.Bus(), nullptr);
  EXPECT_EQ(GameObject::Find("Bus"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "CitySceneDay has no free-drive start pose"));
}

TEST(DrivingModeGpManager, WithoutALevelManagerNoBusIsCreatedAndTheLevelIsNeverReported) {
  Level level(/*withLevelManager=*/false);
  level.withTrafficManager = true;
  level.Start(Modes::CityFreeDrive);
  // The start pose is chosen even though nothing can spawn a bus, so the traffic is left without a
  // player to follow.
  EXPECT_NE(level.manager->PlayerFreeRoamPos.Get(), nullptr);
  EXPECT_EQ(GameObject::Find("Bus"), nullptr);
  EXPECT_EQ(level.traffic->GetComponent<TrafficManager>()->player, nullptr);
  // A level manager that turns up later is never told the level is ready.
  {
    Engine::WakeDeferral building(level.engine);
    auto* late = GameObject::Create("LateHost")->AddComponent<GamePlayManager>();
    late->_loadingScreen = GameObject::Create("Loading");
  }
  level.engine.RunFor(2.0);
  EXPECT_TRUE(GameObject::Find("Loading")->ActiveSelf());
}

TEST(DrivingModeGpManager, ASecondManagerDestroysTheFirstAndLeavesTheRegistrationAlone) {
  Level level;
  level.Start(Modes::CityFreeDrive);
  DrivingModeGpManager* first = level.manager;
  ASSERT_EQ(DrivingModeGpManager::Instance(), first);
  GameObject* firstObject = first->gameObject;
  // The Ref turns false once the object is destroyed, whereas the raw pointers, level.manager
  // among them, dangle after the next frame and must not be followed.
  Ref<GameObject> firstRef = firstObject;
  {
    Engine::WakeDeferral building(level.engine);
    GameObject::Create("SecondManager")->AddComponent<DrivingModeGpManager>();
  }
  // Until the older one is gone the registration still names it; then it names nobody.
  EXPECT_EQ(DrivingModeGpManager::Instance(), first);
  level.engine.RunFrame();
  EXPECT_FALSE(firstRef);
  // The second manager found the first still registered when it woke and did not take its place,
  // so the first one's end leaves the registration empty.
  EXPECT_EQ(DrivingModeGpManager::Instance(), nullptr);
  // With nobody registered, a new manager registers itself.
  DrivingModeGpManager* third = nullptr;
  {
    Engine::WakeDeferral building(level.engine);
    third = GameObject::Create("ThirdManager")->AddComponent<DrivingModeGpManager>();
  }
  EXPECT_EQ(DrivingModeGpManager::Instance(), third);
}

}  // namespace
}  // namespace wh

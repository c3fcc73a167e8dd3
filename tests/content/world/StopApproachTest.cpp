// The stop approach on the real stops of both worlds: a level bus that drives into a stop, at
// any speed, is taken in through the stop's guidance chain and comes to rest in the stop's
// pose, its controls still overridden.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "content/level/BusCollisionChecks.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/BusSettings.h"
#include "content/world/LevelTerminals.h"
#include "content/world/city/CityWorld.h"
#include "content/world/offroad/OffroadWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "state/MainMenuManager.h"
#include "transport/AutoParkingCollider.h"
#include "transport/BusTerminalManager.h"
#include "transport/Terminal.h"
#include "vehicle/Torv_InputManager.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

struct WorldCase {
  const char* name;
  WorldBuilder build;
  UiModeSelection::Modes mode;
};

void PrintTo(const WorldCase& c, std::ostream* os) {
  *os << c.name;
}

class StopApproachTest : public ::testing::TestWithParam<WorldCase> {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::SelectedMode = GetParam().mode;
    // No driving panel here: the driver's gear stays in D.
    Torv_InputManager::inputs.gearInput = 1.0f;
    world = GetParam().build(nullptr, WorldOptions{});
    engine.RunFrame();
  }
  void TearDown() override {
    Torv_InputManager::inputs = {};
    MainMenuManager::SelectedMode = savedMode;
    Log::SetConsoleEnabled(true);
  }

  // A level bus as the level makes it, its nose half a metre short of the stop's trigger
  // (12 m long, about the bay) and rolling towards it at `entrySpeed`.
  GameObject* MakeBus(const std::string& name, const WorldStop& stop, float entrySpeed) {
    const Quaternion heading = Quaternion::Euler(0, stop.bus.yaw, 0);
    const float halfLength = LoadBusSettings(name).length * 0.5f;
    const Vector3 at = stop.bus.position - heading * Vector3::Forward() * (6.5f + halfLength);
    GameObject* bus = engine.Instantiate(Prefab("LevelBus",
                                                [name] {
                                                  GameObject* root = BusPrefab(name).Build();
                                                  root->AddComponent<VehicleInput>();
                                                  AddBusCollisionChecks(*root);
                                                  return root;
                                                }),
                                         at + Vector3{0, 0.3f, 0}, heading);
    bus->GetComponent<Rigidbody>()->SetVelocity(heading * Vector3::Forward() * entrySpeed);
    Torv_SceneManager::Instance()->activePlayerVehicle = bus->transform;
    return bus;
  }

  // One stop's terminal, the level manager's part played by the test.
  GameObject* MakeStop(const WorldStop& stop, GameObject* bus) {
    Engine::WakeDeferral building(engine);
    GameObject* level = GameObject::Create("Level");
    BuildLevelTerminals(level, {stop}, 3);
    std::vector<AutoParkingCollider*> triggers;
    level->GetComponentsInChildren(triggers, true);
    for (AutoParkingCollider* trigger : triggers) {
      trigger->levelActivePlayer = [bus] { return bus; };
    }
    return level;
  }

  // Drives `busName` into `stop` at `entrySpeed` and checks it comes to rest in the bay.
  void ExpectBroughtIn(const WorldStop& stop, const std::string& busName, float entrySpeed) {
    SCOPED_TRACE(testing::Message()
                 << stop.name << ", " << busName << " at " << entrySpeed << " m/s");
    GameObject* bus = MakeBus(busName, stop, entrySpeed);
    GameObject* level = MakeStop(stop, bus);
    auto* manager = level->GetComponentInChildren<BusTerminalManager>(true);
    Terminal* terminal = level->GetComponentInChildren<Terminal>(true);
    // The driver holds the entry speed up to the stop: a bus let coast at walking pace up a
    // sloped stop's run-in stops short of the trigger and rolls back down the hill.
    auto* body = bus->GetComponent<Rigidbody>();
    int frames = 0;
    while (manager->BusReachedReports() == 0 && frames++ < 60 * 40) {
      if (!manager->BusCurrentTerminal) {
        body->SetVelocity(bus->transform->Forward() * entrySpeed);
      }
      engine.RunFrame();
    }
    const Vector3 at = bus->transform->Position();
    const Vector3 bay = terminal->transform->Position();
    const float off = std::hypot(at.x - bay.x, at.z - bay.z);
    const float yawOff = std::abs(Mathf::DeltaAngle(bus->transform->EulerAngles().y, stop.bus.yaw));
    const Vector3 local = terminal->transform->InverseTransformPoint(at);
    EXPECT_EQ(manager->BusReachedReports(), 1)
        << "bus " << off << " m and " << yawOff << " degrees off the bay, at " << local.x << ", "
        << local.y << ", " << local.z << " in its frame; bay pitch "
        << terminal->transform->EulerAngles().x << " throttle "
        << bus->GetComponent<VehicleInput>()->_externalThrottleInput << " speed "
        << bus->GetComponent<Rigidbody>()->velocity().Magnitude();
    EXPECT_LE(off, 1.0f + 1e-3f);
    EXPECT_LE(yawOff, 1.0f + 1e-3f);
    // On its wheels, neither lifted nor sunk into the road.
    EXPECT_NEAR(at.y, bay.y, 1.0f);
    auto* input = bus->GetComponent<VehicleInput>();
    EXPECT_TRUE(input->_getExternalInput) << "the controls were handed back";
    EXPECT_GT(input->_exteranlBrakeInput, 0.0f);
    // The brake holds it there.
    engine.RunFor(3.0);
    EXPECT_LE(Vector3::Distance(bus->transform->Position(), at), 0.2f);
    ++brought;
    wh::Destroy(bus);
    wh::Destroy(level);
    engine.RunFrame();
  }

  Engine engine;
  WorldLayout world;
  UiModeSelection::Modes savedMode = MainMenuManager::SelectedMode;
  int brought = 0;
};

TEST_P(StopApproachTest, EveryBusIsBroughtIntoTheBayFromAnyEntrySpeed) {
  ASSERT_FALSE(world.levels.empty());
  const WorldStop& stop = world.stops[static_cast<size_t>(world.levels.front().stops.front())];
  for (const std::string& bus : BusPrefabNames()) {
    for (float speed : {0.5f, 4.0f, 10.0f, 16.0f, 25.0f}) ExpectBroughtIn(stop, bus, speed);
  }
}

TEST_P(StopApproachTest, EveryStopOfEveryLevelTakesTheBusIn) {
  std::vector<bool> seen(world.stops.size(), false);
  for (const WorldLevelRoute& level : world.levels) {
    for (int index : level.stops) {
      if (seen[static_cast<size_t>(index)]) continue;
      seen[static_cast<size_t>(index)] = true;
      ExpectBroughtIn(world.stops[static_cast<size_t>(index)], BusSettings::kBuiltInName, 8.0f);
    }
  }
  EXPECT_GE(brought, 10);
}

INSTANTIATE_TEST_SUITE_P(BothWorlds, StopApproachTest,
                         ::testing::Values(WorldCase{"City", BuildCityWorld,
                                                     UiModeSelection::Modes::CityPickDrop},
                                           WorldCase{"Offroad", BuildOffroadWorld,
                                                     UiModeSelection::Modes::OffroadPickDrop}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh

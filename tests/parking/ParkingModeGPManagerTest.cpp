// The parking manager: the set-up from the parking ground's start-up object to a held bus with
// the parking limits and the camera at the overview point, and the continue after a crash that
// pushes the bus clear of what it hit and re-arms the collision checks.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

#include "camera/Torv_Camera.h"
#include "content/camera/CameraRig.h"
#include "content/parking/ParkingLevelPrefab.h"
#include "content/vehicles/BusPrefabs.h"
#include "parking/AnonObjParking.h"
#include "parking/CollisionChecker.h"
#include "parking/CollisionTestLinks.h"
#include "parking/ParkingModeGPManager.h"
#include "parking/ParkingTestLinks.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/V_Audio.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

class ParkingModeGPManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    MainMenuManager::SelectedMode = UiModeSelection::Modes::BusParking;
    engine.Scenes().Register("ParkingSceneDay", [this](Scene&) {
      GameObject::Create("AnonObjParking")->AddComponent<AnonObjParking>();
      ++groundsBuilt;
    });
  }
  void TearDown() override { MainMenuManager::ResetSelection(); }

  ParkingModeGPManager* MakeManager(std::vector<ParkingLevelLayout> plans = {}) {
    Engine::WakeDeferral building(engine);
    auto* m = GameObject::Create("Manager")->AddComponent<ParkingModeGPManager>();
    for (const ParkingLevelLayout& plan : plans) m->_levels.push_back(ParkingLevelPrefab(plan));
    return m;
  }
  // A crashed bus: facing `yaw`, its checker holding one contact with `normal`.
  CollisionChecker* CrashedBus(float yaw, const Vector3& normal) {
    bus = GameObject::Create("Bus");
    bus->transform->SetPositionAndRotation({10, 0, 20}, Quaternion::Euler(0, yaw, 0));
    input = bus->AddComponent<VehicleInput>();
    auto* checker = bus->AddComponent<CollisionChecker>();
    bus->AddComponent<VehicleProperties>();
    sounds = bus->AddComponent<RecordingBusSounds>();
    links.bus = collisionLinks.bus = bus;
    Crash(*checker, normal);
    return checker;
  }
  void Crash(CollisionChecker& checker, const Vector3& normal) {
    Collision hit;
    hit.gameObject = GameObject::Create("Cone");
    ContactPoint p;
    p.normal = normal;
    hit.contacts.push_back(p);
    checker.OnCollisionEnter(hit);
  }
  // How far the bus moved, in its own axes (right, forward).
  Vector2 Moved(float yaw) const {
    const Vector3 d = bus->transform->Position() - Vector3(10, 0, 20);
    const Quaternion heading = Quaternion::Euler(0, yaw, 0);
    return {Vector3::Dot(d, heading * Vector3::Right()),
            Vector3::Dot(d, heading * Vector3::Forward())};
  }

  Engine engine;
  RecordingParkingLinks links;
  RecordingLinks collisionLinks;
  GameObject* bus = nullptr;
  VehicleInput* input = nullptr;
  RecordingBusSounds* sounds = nullptr;
  int groundsBuilt = 0;
};

TEST_F(ParkingModeGPManagerTest, ContinuePushesTheBusAwayFromTheContactInItsOwnAxes) {
  const float s = std::sqrt(0.75f);
  struct Case {
    Vector3 normal;  // in the bus's axes: x right, z forward
    Vector2 moved;   // right, forward
    // A normal square to the bus's length stays exactly square only at a heading of 0: a
    // turned bus's axes carry rounding.
    bool anyHeading = true;
  };
  const Case cases[] = {
      {{0, 0, -1}, {0, -0.5f}},          // hit head on: 0.5 back
      {{0, 0, 1}, {0, 0.5f}},            // hit from behind: 0.5 on
      {{-1, 0, 0}, {-0.25f, 0}, false},  // pushed to the left: 0.25 left, not along
      {{0.5f, 0, s}, {0, 0.5f}},         // a side part of exactly 0.5 does not push sideways
      {{0.6f, 0, -0.8f}, {0.25f, -0.5f}},
  };
  ParkingModeGPManager* manager = MakeManager();
  for (float yaw : {0.0f, 90.0f}) {
    for (const Case& c : cases) {
      if (yaw != 0.0f && !c.anyHeading) continue;
      const Vector3 worldNormal = Quaternion::Euler(0, yaw, 0) * c.normal;
      CollisionChecker* checker = CrashedBus(yaw, worldNormal);
      manager->ContinueOnVehicleCrashAsReward();
      const Vector2 moved = Moved(yaw);
      EXPECT_NEAR(moved.x, c.moved.x, 1e-4f) << yaw << " " << fmt::format("{}", c.normal);
      EXPECT_NEAR(moved.y, c.moved.y, 1e-4f) << yaw << " " << fmt::format("{}", c.normal);
      EXPECT_FALSE(checker->OneTimeCollision);
      wh::Destroy(bus);
      engine.RunFrame();
    }
  }
}

TEST_F(ParkingModeGPManagerTest, EachCrashIsCountedOnceAndEachContinuePushesAgain) {
  ParkingModeGPManager* manager = MakeManager();
  CollisionChecker* checker = CrashedBus(0, {0, 0, -1});
  Crash(*checker, {0, 0, -1});  // still crashed: not counted
  EXPECT_EQ(checker->GetHitCountForParking(), 1);
  EXPECT_EQ(input->_exteranlBrakeInput, 1.0f);
  EXPECT_EQ(sounds->silenced, 1);

  manager->ContinueOnVehicleCrashAsReward();
  EXPECT_EQ(links.crashPanelsHidden, 1);
  EXPECT_EQ(links.breakRestarts, 1);
  EXPECT_EQ(sounds->unsilenced, 1);
  EXPECT_FALSE(input->_getExternalInput);  // the brake is off again

  Crash(*checker, {0, 0, -1});  // the next contact is a new crash
  EXPECT_EQ(checker->GetHitCountForParking(), 2);
  EXPECT_EQ(collisionLinks.crashPanels, 2);
  manager->ContinueOnVehicleCrashAsReward();
  EXPECT_NEAR(Moved(0).y, -1.0f, 1e-4f);
  EXPECT_EQ(checker->GetHitCountForParking(), 2);
}

TEST_F(ParkingModeGPManagerTest, ACrashWithoutAContactPointContinuesWhereTheBusStands) {
  ParkingModeGPManager* manager = MakeManager();
  CollisionChecker* checker = CrashedBus(0, {0, 0, -1});
  checker->OneTimeCollision = false;
  Collision noPoints;
  noPoints.gameObject = GameObject::Create("Wall");
  checker->OnCollisionEnter(noPoints);
  ASSERT_FALSE(checker->HasContactPoint());
  LogCapture log;
  manager->ContinueOnVehicleCrashAsReward();
  EXPECT_EQ(Moved(0), Vector2(0, 0));
  EXPECT_TRUE(log.Contains("Run 1"));
  EXPECT_FALSE(log.Contains("Run2"));
  EXPECT_FALSE(checker->OneTimeCollision);
  // A bus without its per-bus properties is not pushed and stays crashed (only the brake and
  // the panel are let go).
  checker->OneTimeCollision = false;
  Crash(*checker, {0, 0, -1});
  wh::Destroy(bus->GetComponent<VehicleProperties>());
  engine.RunFrame();
  manager->ContinueOnVehicleCrashAsReward();
  EXPECT_EQ(Moved(0), Vector2(0, 0));
  EXPECT_TRUE(checker->OneTimeCollision);
  EXPECT_FALSE(input->_getExternalInput);
  checker->OneTimeCollision = false;
  // Without a level manager nothing happens at all.
  links.levelManager = false;
  Crash(*checker, {0, 0, -1});
  manager->ContinueOnVehicleCrashAsReward();
  EXPECT_TRUE(checker->OneTimeCollision);
}

TEST_F(ParkingModeGPManagerTest, SetUpSpawnsTheLimitedBusHeldWhileTheCameraComesInFromTheOverview) {
  ParkingLevelLayout plan = FixtureParkingLevels()[0];
  plan.start = {{3, 0, -25}, 30.0f};
  plan.overview = {{20, 15, 5}, {0, 0, -10}};
  links.busToSpawn = engine.Instantiate(BusPrefab("CityBus"));
  auto* controller = links.busToSpawn->GetComponent<Torv_CarControllerV3>();
  links.busToSpawn->AddComponent<VehicleInput>();
  const float steerLock = controller->maxSteerAngle;
  GameObject* rig = BuildCameraRig();
  rig->SetActive(true);  // as the level manager does when it spawns the bus
  auto* camera = rig->GetComponent<Torv_Camera>();
  Torv_SceneManager::Instance()->activeCamera = camera;
  Torv_SceneManager::Instance()->RegisterPlayer(links.busToSpawn->transform);

  ParkingModeGPManager* manager = MakeManager({plan});
  EXPECT_EQ(manager->_requiredEnvSceneName, "ParkingSceneDay");
  // The ground loads over a few frames; the set-up runs once it has.
  for (int i = 0; i < 60 && links.spawned.empty(); ++i) engine.RunFrame();
  ASSERT_EQ(groundsBuilt, 1);
  EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "ParkingSceneDay");
  ASSERT_TRUE(manager->ActiveLevel());
  ASSERT_EQ(links.spawned.size(), 1u);
  EXPECT_EQ(links.spawned[0], Vector3(3, 0.5f, -25));  // half a metre up, to settle
  EXPECT_EQ(links.readyReports, 1);
  EXPECT_EQ(controller->maxSpeedForward, 20.0f);
  EXPECT_EQ(controller->maxSpeedReverse, 10.0f);
  EXPECT_NEAR(controller->maxSteerAngle, steerLock * 1.1f, 1e-4f);
  EXPECT_EQ(links.busToSpawn->GetComponent<V_Audio>()->engine.maxPitch, 0.6f);

  auto* input = links.busToSpawn->GetComponent<VehicleInput>();
  EXPECT_EQ(input->_exteranlBrakeInput, 1.0f);
  EXPECT_FALSE(camera->IsEnabled());
  EXPECT_EQ(camera->transform->Position(), Vector3(20, 15, 5));
  EXPECT_TRUE(manager->IsIntroRunning());
  engine.RunFor(2.8);
  EXPECT_EQ(input->_exteranlBrakeInput, 1.0f);
  engine.RunFor(0.4);
  EXPECT_FALSE(manager->IsIntroRunning());
  EXPECT_TRUE(camera->IsEnabled());
  EXPECT_FALSE(input->_getExternalInput);
}

TEST_F(ParkingModeGPManagerTest, ALevelNumberWithoutATemplateIsReportedAndNothingIsSpawned) {
  MainMenuManager::LevelNo = 3;
  LogCapture log;
  ParkingModeGPManager* manager = MakeManager({FixtureParkingLevels()[0]});
  engine.RunFrames(12);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Parking level 3 has no level template"));
  EXPECT_FALSE(manager->ActiveLevel());
  EXPECT_TRUE(links.spawned.empty());
  EXPECT_EQ(links.readyReports, 1);  // the loading screen still goes
}

}  // namespace
}  // namespace wh

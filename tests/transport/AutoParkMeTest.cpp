// The stop approach's own rules on a bare bus: the pedal values chosen by mode, the start
// (placed, stopped, rolled off under the orbit camera), the guidance chain (each trigger once,
// steps by place in the chain, braking only from the fourth), and the finishing slide and turn
// (the bus's own height kept, 1 m and 1 degree counting as there).
#include <gtest/gtest.h>

#include <vector>

#include "camera/Torv_Camera.h"
#include "parking/CollisionChecker.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "state/MainMenuManager.h"
#include "transport/AutoParkMe.h"
#include "transport/AutoParkingCollider.h"
#include "transport/BusTerminalManager.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

class AutoParkMeTest : public ::testing::Test {
 protected:
  AutoParkMeTest() {
    Engine::WakeDeferral building(engine);
    manager = GameObject::Create("Stops")->AddComponent<BusTerminalManager>();
  }
  ~AutoParkMeTest() override { MainMenuManager::SelectedMode = savedMode; }

  // A bus of one box without gravity, so that it glides through triggers at the speed given.
  AutoParkMe* MakeBus(UiModeSelection::Modes mode, const Vector3& at = {0, 1.5f, 0}) {
    MainMenuManager::SelectedMode = mode;
    Engine::WakeDeferral building(engine);
    bus = GameObject::Create("Bus");
    bus->transform->SetPosition(at);
    bus->AddComponent<BoxCollider>()->SetSize({2.5f, 3, 12});
    body = bus->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    input = bus->AddComponent<VehicleInput>();
    bus->AddComponent<CollisionChecker>();
    auto* approach = bus->AddComponent<AutoParkMe>();
    approach->_autoParkSpeed = 0.4f;
    approach->_autoParkBrake = 0.6f;
    approach->_autoParkSpeedOffroad = 0.5f;
    approach->_autoParkBrakeOffroad = 0.8f;
    return approach;
  }

  // `count` guidance triggers across +z, every 10 m from z = 20, the first awake.
  std::vector<AutoParkingCollider*> Chain(int count) {
    Engine::WakeDeferral building(engine);
    GameObject* chain = GameObject::Create("Guidance");
    std::vector<AutoParkingCollider*> steps;
    for (int i = 0; i < count; ++i) {
      GameObject* step = GameObject::Create("Step", chain->transform);
      step->tag = ITriggerInteractions::kTag;
      step->transform->SetPosition({0, 1.5f, 20.0f + 10.0f * i});
      step->AddComponent<BoxCollider>()->SetSize({5, 5, 1});
      step->GetComponent<BoxCollider>()->SetIsTrigger(true);
      auto* trigger = step->AddComponent<AutoParkingCollider>();
      trigger->_turnValue = 0.1f * (i + 1);
      trigger->_speedBooster = 0.05f * (i + 1);
      trigger->levelActivePlayer = [this] { return bus; };
      if (i > 0) step->SetActive(false);
      steps.push_back(trigger);
    }
    return steps;
  }

  Transform* Spot(const Vector3& position, float yaw) {
    Transform* spot = GameObject::Create("Spot")->transform;
    spot->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    return spot;
  }

  // Runs frames until the manager hears of the bus at rest once more; the seconds it took, or -1.
  double RunUntilAtRest(double limit) {
    const int before = manager->BusReachedReports();
    const int frames = static_cast<int>(limit * 60.0);
    for (int i = 0; i < frames; ++i) {
      if (manager->BusReachedReports() > before) return i / 60.0;
      engine.RunFrame();
    }
    return -1.0;
  }

  Engine engine;
  UiModeSelection::Modes savedMode = MainMenuManager::SelectedMode;
  BusTerminalManager* manager = nullptr;
  GameObject* bus = nullptr;
  Rigidbody* body = nullptr;
  VehicleInput* input = nullptr;
};

TEST_F(AutoParkMeTest, TheModeChoosesThePedalValues) {
  struct Case {
    UiModeSelection::Modes mode;
    float speed, brake;
  };
  const Case cases[] = {{UiModeSelection::Modes::CityPickDrop, 0.4f, 0.6f},
                        {UiModeSelection::Modes::OffroadPickDrop, 0.5f, 0.8f},
                        {UiModeSelection::Modes::CityFreeDrive, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    AutoParkMe* approach = MakeBus(c.mode);
    EXPECT_EQ(approach->_autoParkSpeedUsed, c.speed) << UiModeSelection::Name(c.mode);
    EXPECT_EQ(approach->_autoParkBrakeUsed, c.brake) << UiModeSelection::Name(c.mode);
    wh::Destroy(bus);
    engine.RunFrame();
  }
}

TEST_F(AutoParkMeTest, ParkMePutsTheBusStillAtTheStartAndRollsItOffUnderTheOrbitCamera) {
  AutoParkMe* approach = MakeBus(UiModeSelection::Modes::CityPickDrop);
  GameObject* rigObject = GameObject::Create("CameraRig");
  GameObject::Create("Main Camera", rigObject->transform)->AddComponent<Camera>();
  auto* rig = rigObject->AddComponent<Torv_Camera>();
  rig->orgTarget = bus->transform;
  Torv_SceneManager::Instance()->activeCamera = rig;
  approach->trafficRemover = GameObject::Create("TrafficRemover");
  approach->trafficRemover->SetActive(false);
  std::vector<bool> displayShown;
  approach->updateUIOnTerminal = [&displayShown](bool show) { displayShown.push_back(show); };
  body->SetVelocity({0, 0, 5});
  engine.RunFrame();

  Transform* start = Spot({10, 1.5f, 5}, 90);
  approach->ParkMe(start, Spot({40, 0, 5}, 90));
  EXPECT_EQ(bus->transform->Position(), start->Position());
  EXPECT_EQ(bus->transform->Rotation(), start->Rotation());
  EXPECT_EQ(body->velocity(), Vector3::Zero());
  EXPECT_TRUE(approach->GetTrafficRemover()->ActiveSelf());
  EXPECT_EQ(displayShown, std::vector<bool>{false});
  EXPECT_TRUE(input->_getExternalInput);
  EXPECT_FLOAT_EQ(input->_externalSteerInput, 0.0f);
  EXPECT_FLOAT_EQ(input->_externalThrottleInput, 0.5f);
  EXPECT_FLOAT_EQ(input->_exteranlBrakeInput, 0.0f);
  EXPECT_EQ(rig->mode, Torv_Camera::Mode::MouseOrbit);
  // Ahead of the bus at the start, looking back over the bay as it brakes.
  EXPECT_NEAR(rig->mouseOrbit.OrbitX(), 90.0f + 20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitY(), 20.0f);
  approach->PerformCollisionsWhileAutoParking(4, 0, 0);
  EXPECT_NEAR(rig->mouseOrbit.OrbitX(), 90.0f - 155.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitY(), 20.0f);
}

TEST_F(AutoParkMeTest, EachTriggerOfTheChainActsOnceInTurnAndTheFourthBrakes) {
  AutoParkMe* approach = MakeBus(UiModeSelection::Modes::CityPickDrop);
  approach->_parkingSpot = Spot({0, 0, 60}, 0);
  std::vector<AutoParkingCollider*> steps = Chain(5);
  body->SetVelocity({0, 0, 10});
  // The bus's nose reaches the first trigger after 1.45 s, the second a second later.
  engine.RunFor(1.6);
  EXPECT_TRUE(input->_getExternalInput);
  EXPECT_FLOAT_EQ(input->_externalSteerInput, 0.1f);
  EXPECT_FLOAT_EQ(input->_externalThrottleInput, 0.4f + 0.05f);
  EXPECT_TRUE(steps[1]->gameObject->ActiveSelf());
  EXPECT_FALSE(steps[2]->gameObject->ActiveSelf());
  engine.RunFor(1.0);
  EXPECT_FLOAT_EQ(input->_externalThrottleInput, 0.4f + 0.1f);
  engine.RunFor(1.0);
  EXPECT_FLOAT_EQ(input->_externalSteerInput, 0.3f);
  EXPECT_FLOAT_EQ(input->_externalThrottleInput, 1.0f);
  engine.RunFor(1.0);
  EXPECT_FLOAT_EQ(input->_externalSteerInput, 0.4f);
  EXPECT_FLOAT_EQ(input->_externalThrottleInput, 0.0f);
  EXPECT_FLOAT_EQ(input->_exteranlBrakeInput, 0.6f);
  EXPECT_TRUE(input->_getExternalInput) << "the brake keeps the controls overridden";

  // Back out through the first trigger and in again: it has switched itself off.
  input->ApplyExternalInput(0, 0, false);
  input->ApplyExternalBrakes(0);
  bus->transform->SetPosition({0, 1.5f, 0});
  body->SetVelocity({0, 0, 10});
  engine.RunFor(1.6);
  EXPECT_FALSE(input->_getExternalInput) << "the first trigger took the bus a second time";
}

TEST_F(AutoParkMeTest, AChainOfThreeNeverBrakesNorReportsTheBusAtRest) {
  AutoParkMe* approach = MakeBus(UiModeSelection::Modes::CityPickDrop);
  Chain(3);
  body->SetVelocity({0, 0, 10});
  engine.RunFor(3.6);
  EXPECT_FLOAT_EQ(input->_externalThrottleInput, 1.0f) << "the third trigger was not reached";
  // Held still on the spot itself: a finish that had started would report at once.
  body->SetIsKinematic(true);
  approach->_parkingSpot = Spot(bus->transform->Position(), 0);
  EXPECT_LT(RunUntilAtRest(10.0), 0.0);
  EXPECT_FLOAT_EQ(input->_exteranlBrakeInput, 0.0f);
}

// The finishing routine on a bus that stands still (its body kinematic): wait, slide, turn.
TEST_F(AutoParkMeTest, TheFinishSlidesAtItsOwnHeightThenTurnsIntoTheSpot) {
  struct Case {
    const char* what;
    Vector3 bus, spot;
    float spotYaw;
    double seconds;  // 1 s of settling, the slide at 1 m/s to within 1 m, the turn at 5 deg/s
  };
  const Case cases[] = {
      {"slide and turn", {4, 3, 0}, {0, 0, 0}, 10.0f, 1.0 + 3.0 + 1.8},
      {"a spot under the bus skips the slide", {0, 3, 0}, {0, -2, 0}, 10.0f, 1.0 + 1.8},
      {"1 degree counts as aligned", {0.5f, 3, 0}, {0, 0, 0}, 1.0f, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AutoParkMe* approach = MakeBus(UiModeSelection::Modes::CityPickDrop, c.bus);
    body->SetIsKinematic(true);
    Transform* spot = Spot(c.spot, c.spotYaw);
    approach->_parkingSpot = spot;
    const int before = manager->BusReachedReports();
    approach->PerformCollisionsWhileAutoParking(4, 0, 0);
    const double took = RunUntilAtRest(20.0);
    EXPECT_EQ(manager->BusReachedReports(), before + 1);
    EXPECT_NEAR(took, c.seconds, 0.1);
    const Vector3 at = bus->transform->Position();
    EXPECT_FLOAT_EQ(at.y, c.bus.y) << "the height was corrected";
    const float horizontal = Vector3::Distance({at.x, 0, at.z}, {c.spot.x, 0, c.spot.z});
    EXPECT_LE(horizontal, AutoParkMe::kCloseEnough + 1e-3f);
    if (Vector3::Distance(c.bus, {c.spot.x, c.bus.y, c.spot.z}) <= 1.0f) {
      EXPECT_EQ(at, c.bus) << "slid although already there";
    }
    EXPECT_LE(Quaternion::Angle(bus->transform->Rotation(), spot->Rotation()), 1.0f + 1e-3f);
    if (c.spotYaw <= 1.0f) {
      EXPECT_EQ(bus->transform->Rotation(), Quaternion::Identity());
    }
    wh::Destroy(bus);
    engine.RunFrame();
  }
}

}  // namespace
}  // namespace wh

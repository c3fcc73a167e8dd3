// The traffic manager in a headless engine: cars with the hierarchy traffic clearing relies on,
// removal of a vehicle by its root, lights on for all cars, and the console's commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/traffic/TrafficCarBuilder.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/packages/traffic/TrafficSimulation.h"
#include "platform/packages/traffic/TrafficVehicle.h"
#include "platform/packages/traffic/TrafficVehicleLights.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LensFlare.h"

namespace wh {
namespace {

struct TrafficFixture {
  Engine engine;
  TrafficManager* manager = nullptr;
  GameObject* player = nullptr;

  explicit TrafficFixture(int count) {
    player = GameObject::Create("Bus");
    GameObject* traffic = GameObject::Create("Traffic");
    traffic->SetActive(false);
    manager = traffic->AddComponent<TrafficManager>();
    manager->network = std::make_shared<RoadNetwork>(RoadMapLoader::LoadContent("grid").network);
    manager->player = player->transform;
    manager->vehicleCount = count;
    traffic->SetActive(true);
    engine.RunFrames(30);
  }

  std::vector<GameObject*> ActiveCars() const {
    std::vector<GameObject*> out;
    for (GameObject* car : manager->Pool()) {
      if (car->ActiveSelf()) out.push_back(car);
    }
    return out;
  }
};

TEST(TrafficManagerTest, CarsCarryTheirComponentsAndAreRemovedByTheirRoot) {
  TrafficFixture f(12);
  ASSERT_EQ(TrafficManager::Instance, f.manager);
  auto cars = f.ActiveCars();
  ASSERT_EQ(cars.size(), 12u);
  EXPECT_EQ(f.manager->ActiveCount(), 12);
  int traffic = f.engine.GetLayers().NameToLayer("Traffic");
  for (GameObject* car : cars) {
    auto* vehicle = car->GetComponent<TrafficVehicle>();
    auto* lights = car->GetComponent<TrafficVehicleLights>();
    ASSERT_TRUE(vehicle && lights);
    EXPECT_EQ(vehicle->Root(), car);
    ASSERT_NE(lights->frontLights, nullptr);
    EXPECT_GT(lights->frontLights->ChildCount(), 0);
    std::vector<BoxCollider*> colliders;
    car->GetComponentsInChildren(colliders);
    int fronts = 0;
    for (BoxCollider* c : colliders) {
      EXPECT_EQ(c->gameObject->layer, traffic);
      fronts += c->gameObject->name == "FrontTrigger";
      GameObject* up3 = c->gameObject->ParentObject()->ParentObject()->ParentObject();
      EXPECT_EQ(up3, car) << c->gameObject->name;
    }
    EXPECT_EQ(fronts, 1);
  }
  // What the bus's traffic clearing does with a touching collider: the root three levels up.
  std::vector<BoxCollider*> colliders;
  cars[0]->GetComponentsInChildren(colliders);
  GameObject* root = colliders[0]->gameObject->ParentObject()->ParentObject()->ParentObject();
  EXPECT_TRUE(f.manager->RemoveVehicle(root));
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(f.manager->ActiveCount(), 11);
  EXPECT_FALSE(f.manager->RemoveVehicle(f.player));
  EXPECT_EQ(f.manager->ActiveCount(), 11);
}

TEST(TrafficManagerTest, ACarStruckByTheBusStopsAndOneStruckByNothingDrivesOn) {
  TrafficFixture f(10);
  f.engine.RunFrames(60);
  GameObject* car = nullptr;
  for (GameObject* c : f.ActiveCars()) {
    if (c->GetComponent<TrafficVehicle>()->speed > 3.0f) car = c;
  }
  ASSERT_NE(car, nullptr);
  auto* vehicle = car->GetComponent<TrafficVehicle>();
  // Something of the bus's layer drops onto the car's roof.
  GameObject* lump = GameObject::Create("Lump");
  lump->layer = f.engine.GetLayers().NameToLayer("PlayerVehicle");
  lump->transform->SetPosition(car->transform->Position() + car->transform->Forward() * 1.5f +
                               Vector3{0, 2.4f, 0});
  lump->AddComponent<BoxCollider>()->SetSize({1.0f, 0.5f, 1.0f});
  auto* body = lump->AddComponent<Rigidbody>();
  body->SetMass(40.0f);
  body->SetVelocity({0, -8.0f, 0});
  bool hit = false;
  for (int frame = 0; frame < 60 && !hit; ++frame) {
    f.engine.RunFrame();
    hit = vehicle->state == TrafficCarState::Hit;
  }
  EXPECT_TRUE(hit);
  f.engine.RunFrames(10);
  EXPECT_EQ(vehicle->speed, 0.0f);
  int moving = 0;
  for (GameObject* c : f.ActiveCars()) moving += c->GetComponent<TrafficVehicle>()->speed > 1.0f;
  EXPECT_GT(moving, 0);
}

// The forward cast looks only where the bus or a person is near: one standing in a car's lane,
// a straight stretch ahead of it, must stop the car short of it without a touch.
TEST(TrafficManagerTest, ACarStopsShortOfTheBusOrAPersonStandingInItsLane) {
  for (bool asPlayer : {true, false}) {
    SCOPED_TRACE(asPlayer ? "the bus" : "a person");
    TrafficFixture f(10);
    f.engine.RunFrames(60);
    const TrafficSimulation& sim = *f.manager->Simulation();
    int slot = -1;
    for (int i = 0; i < static_cast<int>(sim.Cars().size()) && slot < 0; ++i) {
      const TrafficCar& car = sim.Car(i);
      if (car.active && car.speed > 3.0f &&
          sim.Network().Lanes()[static_cast<size_t>(car.lane)].Length() - car.s > 45.0f) {
        slot = i;
      }
    }
    ASSERT_GE(slot, 0);
    const TrafficCar& car = sim.Car(slot);
    const RoadLane& lane = sim.Network().Lanes()[static_cast<size_t>(car.lane)];
    // A person is found by the manager's look round the scene, not as the player.
    if (!asPlayer) f.manager->player = nullptr;
    GameObject* obstacle = asPlayer ? f.player : GameObject::Create("Walker");
    obstacle->layer = f.engine.GetLayers().NameToLayer(asPlayer ? "PlayerVehicle" : "Human");
    obstacle->transform->SetPosition(lane.PointAt(car.s + 30.0f) + Vector3{0, 0.9f, 0});
    obstacle->AddComponent<BoxCollider>()->SetSize({1.0f, 1.8f, 1.0f});
    f.engine.RunFrames(900);
    EXPECT_NE(car.state, TrafficCarState::Hit);
    EXPECT_LT(car.speed, 0.3f);
    Vector3 toObstacle = obstacle->transform->Position() - car.position;
    EXPECT_GT(Vector3::Dot(toObstacle, car.heading), 0.5f * car.length + 0.5f);
  }
}

// Each car's body shows its simulated pose, through straights, bends, junctions and stops.
TEST(TrafficManagerTest, CarObjectsFollowTheirSimulatedPose) {
  TrafficFixture f(20);
  const TrafficSimulation& sim = *f.manager->Simulation();
  float worstGap = 0.0f, worstTurn = 0.0f;
  int turning = 0;
  for (int frame = 0; frame < 400; ++frame) {
    f.engine.RunFrame();
    for (size_t i = 0; i < f.manager->Pool().size(); ++i) {
      const TrafficCar& car = sim.Car(static_cast<int>(i));
      Transform* t = f.manager->Pool()[i]->transform;
      if (!car.active) continue;
      worstGap = std::max(worstGap, (t->Position() - car.position).Magnitude());
      worstTurn = std::max(worstTurn, 1.0f - Vector3::Dot(t->Forward(), car.heading));
      turning += std::fabs(car.heading.x) > 0.2f && std::fabs(car.heading.z) > 0.2f;
    }
  }
  EXPECT_GT(turning, 0);  // some cars were seen mid-turn
  EXPECT_LT(worstGap, 0.01f);
  EXPECT_LT(worstTurn, 1e-4f);
}

// A car that takes a slot its last car has just left, and stands (struck at once), still has its
// body placed where it stands rather than where the last one was.
TEST(TrafficManagerTest, ACarTakingASlotItsLastCarJustLeftHasItsBodyWhereItIs) {
  TrafficFixture f(3);
  TrafficSimulation& sim = *f.manager->Simulation();
  ASSERT_TRUE(sim.Car(0).active);
  const Vector3 old = sim.Car(0).position;
  sim.Remove(0);
  int placed = -1;
  for (int lane = 0; lane < sim.Network().RoadLaneCount() && placed < 0; ++lane) {
    const float s = 0.5f * sim.Network().Lane(lane).Length();
    if ((sim.Network().Lane(lane).PointAt(s) - old).Magnitude() < 30.0f) continue;
    placed = sim.SpawnAt(lane, s, 0, false);
  }
  ASSERT_EQ(placed, 0);
  sim.ReportHit(0);
  f.engine.RunFrames(5);  // the bodies' moves land with the physics steps
  Transform* body = f.manager->Pool()[0]->transform;
  EXPECT_LT((body->Position() - sim.Car(0).position).Magnitude(), 0.01f);
  EXPECT_GT(Vector3::Dot(body->Forward(), sim.Car(0).heading), 0.9999f);
}

// A body's rotation turns its forward onto the heading: level ones (every quarter, the half
// turns where the half angle's sine or cosine vanishes) and one up a slope.
TEST(TrafficManagerTest, HeadingRotationTurnsForwardOntoTheHeading) {
  const float d = std::sqrt(0.5f);
  const Vector3 headings[] = {
      {0, 0, 1},  {0, 0, -1}, {-0.0f, 0, -1}, {1, 0, 0},
      {-1, 0, 0}, {d, 0, -d}, {-d, 0, -d},    Vector3{0.3f, 0.2f, -0.9f}.Normalized()};
  for (const Vector3& h : headings) {
    const Quaternion q = TrafficManager::HeadingRotation(h);
    const Vector3 forward = q * Vector3::Forward();
    EXPECT_LT((forward - h).Magnitude(), 1e-5f) << h.x << " " << h.y << " " << h.z;
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

// The lamps follow the car from step to step: braking, each indicator, and the blink's phase.
TEST(TrafficManagerTest, BrakeLampsAndIndicatorsFollowEachStep) {
  Engine engine;
  GameObject* car = TrafficCarBuilder::Build(0, nullptr, 0);
  auto* lights = car->GetComponent<TrafficVehicleLights>();
  ASSERT_TRUE(!lights->brakeLamps.empty() && !lights->leftIndicators.empty() &&
              !lights->rightIndicators.empty());
  struct Step {
    bool braking;
    int indicator;
    bool blinkOn;
    float brake, left, right;
  };
  const Step steps[] = {
      {true, -1, true, 1.0f, 1.0f, 0.0f},  {true, -1, false, 1.0f, 0.0f, 0.0f},
      {true, -1, true, 1.0f, 1.0f, 0.0f},  {false, 1, true, 0.15f, 0.0f, 1.0f},
      {false, 1, true, 0.15f, 0.0f, 1.0f}, {false, 0, true, 0.15f, 0.0f, 0.0f},
      {true, 0, false, 1.0f, 0.0f, 0.0f},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    lights->Show(s.braking, s.indicator, s.blinkOn);
    EXPECT_EQ(lights->brakeLamps[0]->brightness, s.brake) << "step " << i;
    EXPECT_EQ(lights->leftIndicators[0]->brightness, s.left) << "step " << i;
    EXPECT_EQ(lights->rightIndicators[0]->brightness, s.right) << "step " << i;
  }
  EXPECT_TRUE(TrafficVehicleLights::BlinkOn(0.1f));
  EXPECT_FALSE(TrafficVehicleLights::BlinkOn(0.5f));
}

TEST(TrafficManagerTest, LightsOnReachEveryCarAndThoseThatComeLater) {
  TrafficFixture f(8);
  for (GameObject* car : f.ActiveCars()) {
    EXPECT_FALSE(car->GetComponent<TrafficVehicleLights>()->HeadlightsOn());
  }
  f.manager->UpdateVehicleLights(true);
  EXPECT_TRUE(f.manager->allLightsOn);
  for (GameObject* car : f.ActiveCars()) {
    EXPECT_TRUE(car->GetComponent<TrafficVehicleLights>()->HeadlightsOn());
  }
  f.manager->ClearTraffic();
  EXPECT_TRUE(f.ActiveCars().empty());
  EXPECT_GT(f.manager->SpawnNow(5), 0);
  for (GameObject* car : f.ActiveCars()) {
    EXPECT_TRUE(car->GetComponent<TrafficVehicleLights>()->HeadlightsOn());
  }
}

TEST(TrafficManagerTest, ConsoleCountsSpawnsAndClears) {
  TrafficFixture f(6);
  Console& console = f.engine.GetConsole();
  EXPECT_EQ(console.Execute("traffic.count").output, "6");
  ConsoleResult spawned = console.Execute("traffic.spawn 4");
  EXPECT_TRUE(spawned.ok);
  EXPECT_EQ(spawned.output, "placed 4 of 4 cars");
  f.engine.RunFrames(5);
  EXPECT_EQ(f.manager->ActiveCount(), 10);
  EXPECT_TRUE(console.Execute("traffic.clear").ok);
  f.engine.RunFrames(5);
  EXPECT_EQ(console.Execute("traffic.count").output, "0");
  for (const char* bad : {"traffic.count -1", "traffic.count many", "traffic.spawn 0"}) {
    ConsoleResult r = console.Execute(bad);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_NE(r.output.find("must be"), std::string::npos) << bad;
  }
  EXPECT_TRUE(console.Execute("traffic.count 3").ok);
  f.engine.RunFrames(30);
  EXPECT_EQ(f.manager->ActiveCount(), 3);
}

}  // namespace
}  // namespace wh

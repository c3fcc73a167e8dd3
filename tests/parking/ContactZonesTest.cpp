// The small contact components: the traffic clearer ("FrontTrigger" and colliders without a
// car root above them are left alone), the near-obstacle zone and its beep, delayed
// deactivation, fallen pedestrians and the bus-overhead flag.
#include <gtest/gtest.h>

#include "parking/CheckIfOnGround.h"
#include "parking/CheckIfUnderVehicle.h"
#include "parking/CollisionTestLinks.h"
#include "parking/DeactiveMe.h"
#include "parking/PedestrianGroundKeeper.h"
#include "parking/RedLineCheckCollider.h"
#include "parking/TrafficRemover.h"
#include "platform/core/Engine.h"
#include "platform/packages/roads/RoadMapLoader.h"
#include "platform/packages/traffic/TrafficManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace wh {
namespace {

TEST(TrafficRemoverTest, ACarTouchingItLeavesTheTrafficUnlessItIsTheCarsFrontTrigger) {
  Engine engine;
  GameObject* bus = GameObject::Create("Bus");
  // The object is off while the manager is added, so the network, player and vehicle count are in
  // place before switching it on starts the traffic.
  GameObject* traffic = GameObject::Create("Traffic");
  traffic->SetActive(false);
  auto* manager = traffic->AddComponent<TrafficManager>();
  manager->network = std::make_shared<RoadNetwork>(RoadMapLoader::LoadContent("grid").network);
  manager->player = bus->transform;
  manager->vehicleCount = 6;
  traffic->SetActive(true);
  engine.RunFrames(30);
  ASSERT_EQ(manager->ActiveCount(), 6);

  GameObject* zone = GameObject::Create("TrafficRemover", bus->transform);
  auto* remover = zone->AddComponent<TrafficRemover>();
  // Finds a car's collider by the name of the object carrying it, or gives null, which the callers
  // rule out with ASSERT_NE before handing it to the remover.
  auto collider = [](GameObject* car, const char* name) {
    std::vector<Collider*> all;
    car->GetComponentsInChildren(all);
    for (Collider* c : all) {
      if (c->gameObject->name == name) return c;
    }
    return static_cast<Collider*>(nullptr);
  };
  std::vector<GameObject*> cars;
  for (GameObject* car : manager->Pool()) {
    if (car->ActiveSelf()) cars.push_back(car);
  }
  ASSERT_GE(cars.size(), 2u);
  GameObject* first = cars[0];
  GameObject* second = cars[1];
  Collider* front = collider(first, TrafficRemover::kFrontTriggerName);
  ASSERT_NE(front, nullptr);
  remover->OnTriggerEnter(front);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(manager->ActiveCount(), 6);

  // A collider on the traffic layer with no car root three levels up is left alone too.
  GameObject* parent = GameObject::Create("Loose");
  // Right name and right layer, but only one parent above it, so the missing car root is the sole
  // reason for the count to stay at 6.
  GameObject* stray = GameObject::Create("HullCollider", parent->transform);
  stray->layer = engine.GetLayers().NameToLayer("Traffic");
  remover->OnTriggerEnter(stray->AddComponent<BoxCollider>());
  EXPECT_EQ(manager->ActiveCount(), 6);

  Collider* hull = collider(second, "HullCollider");
  ASSERT_NE(hull, nullptr);
  remover->OnTriggerEnter(hull);
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(manager->ActiveCount(), 5);
  // A collider off the traffic layer is nobody's car, whatever hangs above it.
  hull = collider(first, "HullCollider");
  // A collider of the same name removed the second car just above, so layer 0 is the difference
  // being tested. The first car is still on because its front trigger was ignored earlier.
  hull->gameObject->layer = 0;
  remover->OnTriggerEnter(hull);
  EXPECT_TRUE(first->ActiveSelf());
}

TEST(TrafficRemoverTest, ItSwitchesItselfOffTwoSecondsAfterEachSwitchOn) {
  Engine engine;
  GameObject* zone = GameObject::Create("TrafficRemover");
  zone->AddComponent<TrafficRemover>();
  // The zone is on from creation, so SetActive changes nothing in the first pass. The second pass
  // really switches it back on and shows that the delay starts afresh: on at 1.9 s, off by 2.1 s.
  for (int run = 0; run < 2; ++run) {
    zone->SetActive(true);
    engine.RunFor(1.9);
    EXPECT_TRUE(zone->ActiveSelf()) << run;
    engine.RunFor(0.2);
    EXPECT_FALSE(zone->ActiveSelf()) << run;
  }
}

TEST(RedLineCheckColliderTest, AnObstacleInTheZoneBeepsOnceUntilItLeavesAndInteractablesDoNot) {
  Engine engine;
  RecordingLinks links;
  GameObject* bus;
  GameObject* zone;
  RedLineCheckCollider* redLine;
  {
    Engine::WakeDeferral building(engine);
    bus = GameObject::Create("Bus");
    links.bus = bus;
    bus->AddComponent<RecordingBusSounds>();
    bus->AddComponent<BoxCollider>()->SetSize({2, 2, 10});
    bus->AddComponent<Rigidbody>()->SetUseGravity(false);
    zone = GameObject::Create("RedLineCheck", bus->transform);
    auto* box = zone->AddComponent<BoxCollider>();
    // The zone reaches 2 m to either side and 7 m fore and aft, the bus 1 m and 5 m, so the bus's
    // own box lies inside it and must not count.
    box->SetSize({4, 2, 14});
    box->SetIsTrigger(true);
    auto* own = zone->AddComponent<Rigidbody>();
    own->SetIsKinematic(true);
    redLine = zone->AddComponent<RedLineCheckCollider>();
  }
  auto* sounds = bus->GetComponent<RecordingBusSounds>();
  // Makes a 1 m cube at the bus's side. At x = 1.5 it spans 1 to 2, beyond the bus's side at 1 and
  // within the zone's edge at 2.
  auto block = [&](const char* tag, float x) {
    Engine::WakeDeferral building(engine);
    GameObject* o = GameObject::Create(tag);
    o->tag = tag;
    o->transform->SetPosition({x, 0, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 1});
    // The tag is a plain char pointer, so it is wrapped in a string to compare the text rather
    // than the addresses.
    box->SetIsTrigger(std::string(tag) == "Interactable");
    return o;
  };
  engine.RunFrames(10);
  // Its own bus inside the zone is no obstacle.
  EXPECT_FALSE(redLine->IsObstacleTooNear());
  EXPECT_TRUE(sounds->beeps.empty());

  GameObject* pickup = block("Interactable", 1.5f);
  engine.RunFrames(10);
  EXPECT_TRUE(sounds->beeps.empty());
  wh::Destroy(pickup);

  GameObject* bollard = block("Untagged", 1.5f);
  engine.RunFrames(10);
  EXPECT_TRUE(redLine->IsObstacleTooNear());
  // Ten frames of contact give a single entry: the handler hears changes, not the state of each
  // frame.
  EXPECT_EQ(sounds->beeps, std::vector<bool>{true});
  bollard->transform->SetPosition({10, 0, 0});
  engine.RunFrames(10);
  EXPECT_EQ(sounds->beeps, (std::vector<bool>{true, false}));

  bollard->transform->SetPosition({1.5f, 0, 0});
  engine.RunFrames(10);
  // Switched off with the bollard still inside. The checks follow without a frame in between, so
  // the zone has to drop the obstacle and end the beep during SetActive itself.
  zone->SetActive(false);
  EXPECT_FALSE(redLine->IsObstacleTooNear());
  EXPECT_EQ(sounds->beeps, (std::vector<bool>{true, false, true, false}));
}

TEST(DeactiveMeTest, ItsObjectGoesOffTheSetTimeAfterEverySwitchOn) {
  Engine engine;
  GameObject* o = GameObject::Create("Hint");
  o->SetActive(false);
  o->AddComponent<DeactiveMe>()->_timeToDeactive = 3.0f;
  for (int run = 0; run < 2; ++run) {
    o->SetActive(true);
    engine.RunFor(2.9);
    EXPECT_TRUE(o->ActiveSelf()) << run;
    engine.RunFor(0.2);
    EXPECT_FALSE(o->ActiveSelf()) << run;
  }
}

// Installs itself for its lifetime and only notes the pedestrians handed over, without destroying
// them, so one walker can be used through several checks.
struct RecordingGroundKeeper : PedestrianGroundKeeper {
  RecordingGroundKeeper() { Install(this); }
  ~RecordingGroundKeeper() { Uninstall(this); }
  Transform* belowGroundObj() override { return marker; }
  void DestroyPedestrian(GameObject* pedestrian) override { destroyed.push_back(pedestrian); }
  Transform* marker = nullptr;
  std::vector<GameObject*> destroyed;
};

// Checks fall at 5, 10, 15 and 20 s. The runs end at 6, 9.5, 10.5, 15.5 and 20.5 s, so no run
// holds more than one check and a result can be tied to it.
TEST(CheckIfOnGroundTest, EveryFiveSecondsAPedestrianAtOrBelowTheMarkerIsRemoved) {
  Engine engine;
  RecordingGroundKeeper keeper;
  GameObject* walker = GameObject::Create("Walker");
  auto* check = walker->AddComponent<CheckIfOnGround>();
  walker->transform->SetPosition({0, -50, 0});
  engine.RunFor(6.0);  // no marker: nobody is removed
  EXPECT_TRUE(keeper.destroyed.empty());

  keeper.marker = GameObject::Create("BelowGround")->transform;
  keeper.marker->SetPosition({0, -50, 0});
  engine.RunFor(3.5);  // the check after the first one, at 10 s, has not come yet
  EXPECT_TRUE(keeper.destroyed.empty());
  engine.RunFor(1.0);
  EXPECT_EQ(keeper.destroyed, std::vector<GameObject*>{walker});  // at the marker's height

  GameObject* ragdoll = GameObject::Create("WalkerRoot");
  // With objToDestroy set, that object is handed over in place of the walker. The height compared
  // is still the walker's, as the ragdoll stays at 0.
  check->objToDestroy = ragdoll;
  walker->transform->SetPosition({0, -49.9f, 0});
  engine.RunFor(5.0);
  EXPECT_EQ(keeper.destroyed.size(), 1u);  // above the marker
  walker->transform->SetPosition({0, -80, 0});
  engine.RunFor(5.0);
  EXPECT_EQ(keeper.destroyed, (std::vector<GameObject*>{walker, ragdoll}));
}

TEST(CheckIfUnderVehicleTest, OnlyThePlayersBusEnteringAndLeavingSetsTheFlag) {
  Engine engine;
  auto* check = GameObject::Create("Cover")->AddComponent<CheckIfUnderVehicle>();
  GameObject* bus = GameObject::Create("Bus");
  bus->tag = "Player";
  auto* busCollider = bus->AddComponent<BoxCollider>();
  auto* car = GameObject::Create("Car")->AddComponent<BoxCollider>();
  check->OnTriggerEnter(car);
  EXPECT_FALSE(check->underVehicle);
  check->OnTriggerEnter(busCollider);
  EXPECT_TRUE(check->underVehicle);
  // A car leaving while the bus is still inside must not clear the flag.
  check->OnTriggerExit(car);
  EXPECT_TRUE(check->underVehicle);
  check->OnTriggerExit(busCollider);
  EXPECT_FALSE(check->underVehicle);
}

}  // namespace
}  // namespace wh

// The bus's contact hub: hits in a parking level (the first is a crash, the rest wait for the
// continue), hard knocks in the driving modes (mood and skill bar, people spared), and trigger
// contacts handed to what the bus drove into.
#include <gtest/gtest.h>

#include "parking/CollisionChecker.h"
#include "parking/CollisionTestLinks.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "state/ITriggerInteractions.h"
#include "state/MainMenuManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

class CollisionCheckerTest : public ::testing::Test {
 protected:
  void TearDown() override { MainMenuManager::SelectedMode = savedMode; }

  // A bus body on its own (the one made before is gone); the mode is read when the checker
  // is made.
  CollisionChecker* MakeBus(UiModeSelection::Modes mode) {
    if (bus) {
      wh::Destroy(bus);
      engine.RunFrame();
    }
    MainMenuManager::SelectedMode = mode;
    Engine::WakeDeferral building(engine);
    bus = GameObject::Create("Bus");
    bus->tag = "Player";
    bus->transform->SetPosition({0, 1.5f, 0});
    bus->AddComponent<BoxCollider>()->SetSize({2.5f, 3, 12});
    body = bus->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(10000);
    input = bus->AddComponent<VehicleInput>();
    links.bus = bus;
    return bus->AddComponent<CollisionChecker>();
  }
  Collision Hit(GameObject* other, int contacts = 1) {
    Collision c;
    c.gameObject = other;
    c.transform = other->transform;
    c.collider = other->GetComponent<Collider>();
    for (int i = 0; i < contacts; ++i) {
      ContactPoint p;
      p.point = {static_cast<float>(i + 1), 1, 6};
      p.normal = {0, 0, -1};
      p.separation = -0.01f;
      c.contacts.push_back(p);
    }
    return c;
  }
  GameObject* Wall(const char* layer = "Default") {
    GameObject* wall = GameObject::Create("Wall");
    wall->layer = engine.GetLayers().NameToLayer(layer);
    return wall;
  }

  UiModeSelection::Modes savedMode = MainMenuManager::SelectedMode;
  Engine engine;
  RecordingLinks links;
  GameObject* bus = nullptr;
  Rigidbody* body = nullptr;
  VehicleInput* input = nullptr;
};

TEST_F(CollisionCheckerTest, InAParkingLevelTheFirstHitIsACrashAndTheNextWaitForTheContinue) {
  for (auto mode :
       {UiModeSelection::Modes::BusParking, UiModeSelection::Modes::SteeringOnlyParking}) {
    CollisionChecker* checker = MakeBus(mode);
    links.Clear();
    GameObject* wall = Wall();
    checker->OnCollisionEnter(Hit(wall, 2));
    EXPECT_EQ(checker->GetHitCountForParking(), 1);
    EXPECT_TRUE(checker->OneTimeCollision);
    ASSERT_TRUE(checker->HasContactPoint());
    EXPECT_EQ(checker->GetCollisionContact().point, Vector3(1, 1, 6));  // the first contact
    EXPECT_EQ(links.starBar, std::vector<float>{0.2f});
    EXPECT_EQ(links.collidedSounds, 1);
    EXPECT_EQ(links.crashPanels, 1);
    ASSERT_EQ(links.breakResets.size(), 1u);
    EXPECT_TRUE(links.breakResets[0].stop);
    EXPECT_EQ(links.breakResets[0].time, 0.0f);
    EXPECT_TRUE(input->_getExternalInput);
    EXPECT_EQ(input->_exteranlBrakeInput, 1.0f);
    EXPECT_EQ(links.angryVoices, 0);  // no knock costs in parking

    // Still crashed: nothing counts, at any speed.
    body->SetVelocity({0, 0, 8});
    checker->OnCollisionEnter(Hit(wall, 0));
    EXPECT_EQ(checker->GetHitCountForParking(), 1);
    EXPECT_TRUE(checker->HasContactPoint());
    EXPECT_EQ(links.crashPanels, 1);

    // The continue re-arms it; a hit without contact points clears the stored one.
    checker->OneTimeCollision = false;
    checker->OnCollisionEnter(Hit(wall, 0));
    EXPECT_EQ(checker->GetHitCountForParking(), 2);
    EXPECT_FALSE(checker->HasContactPoint());
  }
}

TEST_F(CollisionCheckerTest, AParkingHitWithoutALevelManagerIsStillCounted) {
  CollisionChecker* checker = MakeBus(UiModeSelection::Modes::BusParking);
  links.bus = nullptr;
  checker->OnCollisionEnter(Hit(Wall()));
  EXPECT_EQ(checker->GetHitCountForParking(), 1);
  EXPECT_EQ(links.crashPanels, 0);
  EXPECT_TRUE(links.breakResets.empty());
  EXPECT_FALSE(input->_getExternalInput);
}

TEST_F(CollisionCheckerTest, AKnockAboveTwoMetresASecondCostsMoodAndSkillAndPeopleAreSpared) {
  struct Case {
    float speed;
    const char* layer;
    float moodBefore;
    int angry;
    float moodAfter;
    size_t starBarCuts;
  };
  const Case cases[] = {
      {2.0f, "Default", 0.5f, 0, 0.5f, 0},    // exactly 2 costs nothing
      {2.05f, "Default", 0.5f, 1, 0.45f, 1},  // just above it costs
      {12.0f, "Traffic", 0.03f, 1, 0.0f, 1},  // the mood never goes below 0
      {12.0f, "Human", 0.5f, 1, 0.5f, 0},     // a person: the angry voice only
  };
  for (const Case& c : cases) {
    CollisionChecker* checker = MakeBus(UiModeSelection::Modes::CityPickDrop);
    links.Clear();
    links.mood = c.moodBefore;
    body->SetVelocity({0, 0, c.speed});
    engine.RunFor(0.05);  // the checker notes the speed as each physics step begins
    checker->OnCollisionEnter(Hit(Wall(c.layer)));
    EXPECT_EQ(links.angryVoices, c.angry) << c.speed << c.layer;
    EXPECT_NEAR(links.mood, c.moodAfter, 1e-6f) << c.speed << c.layer;
    ASSERT_EQ(links.starBar.size(), c.starBarCuts) << c.speed << c.layer;
    if (c.starBarCuts) {
      EXPECT_EQ(links.starBar[0], 0.005f);
    }
    EXPECT_EQ(checker->GetHitCountForParking(), 0);
    EXPECT_EQ(links.crashPanels, 0);  // a knock never ends a driving level
  }
}

TEST_F(CollisionCheckerTest, DrivingIntoAWallCostsTheSkillBarOnceAndPushingOnCostsNoMore) {
  CollisionChecker* checker = MakeBus(UiModeSelection::Modes::CityFreeDrive);
  links.hasStopManager = false;  // free drive: no passengers' mood
  {
    Engine::WakeDeferral building(engine);
    GameObject* wall = Wall();
    wall->transform->SetPosition({0, 1.5f, 12});
    wall->AddComponent<BoxCollider>()->SetSize({10, 3, 1});
  }
  body->SetVelocity({0, 0, 6});
  for (int i = 0; i < 100; ++i) {
    body->AddForce({0, 0, 200000});  // keeps pressing against the wall
    engine.RunFrame();
  }
  EXPECT_EQ(links.starBar, std::vector<float>{0.005f});
  EXPECT_EQ(links.angryVoices, 1);
  EXPECT_EQ(checker->GetHitCountForParking(), 0);
}

struct RecordingTrigger : Behaviour, ITriggerInteractions {
  void InteractWithMeOnEnter(Transform* t) override { entered.push_back(t); }
  void InteractWithMeOnExit(Transform* t) override { left.push_back(t); }
  std::vector<Transform*> entered, left;
};

TEST_F(CollisionCheckerTest, DrivingThroughATriggerReachesItOnlyWhenItIsTaggedInteractable) {
  MakeBus(UiModeSelection::Modes::CityPickDrop);
  auto trigger = [&](const char* tag, float z) {
    Engine::WakeDeferral building(engine);
    GameObject* o = GameObject::Create(tag);
    o->tag = tag;
    o->transform->SetPosition({0, 1.5f, z});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({4, 3, 2});
    box->SetIsTrigger(true);
    return o->AddComponent<RecordingTrigger>();
  };
  RecordingTrigger* stop = trigger("Interactable", 20);
  RecordingTrigger* untagged = trigger("Untagged", 40);
  body->SetVelocity({0, 0, 10});
  engine.RunFor(6.0);
  ASSERT_GT(bus->transform->Position().z, 60.0f);
  EXPECT_EQ(stop->entered, std::vector<Transform*>{bus->transform});
  EXPECT_EQ(stop->left, std::vector<Transform*>{bus->transform});
  EXPECT_TRUE(untagged->entered.empty());
  EXPECT_TRUE(untagged->left.empty());
  EXPECT_TRUE(links.starBar.empty());  // triggers are no knocks
}

}  // namespace
}  // namespace wh

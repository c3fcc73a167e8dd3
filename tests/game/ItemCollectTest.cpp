// Cash pickups: what one pays and where the money goes, hiding and coming back after 30 s of
// game time (paused time does not count), a pickup without a collider, the bus driving through
// one, and the back key.
#include <gtest/gtest.h>

#include "game/GamePlayManager.h"
#include "game/ItemCollect.h"
#include "game/es.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "state/ProgressStore.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// Fixture with one engine and one level manager for each test. Most tests call
// InteractWithMeOnEnter directly, so they need no moving bodies; the drive-through test lets the
// trigger do it.
class ItemCollectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Engine::WakeDeferral building(engine);
    level = GameObject::Create("Host")->AddComponent<GamePlayManager>();
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  // The trigger is a cube of side 3, so a pickup at z = 10 reaches from 8.5 to 11.5. The two
  // children are the visible parts that Shown and Hidden look at.
  ItemCollect* MakePickup(bool withCollider, const Vector3& at = {}) {
    Engine::WakeDeferral building(engine);
    GameObject* o = GameObject::Create("Cash");
    o->tag = ITriggerInteractions::kTag;
    o->transform->SetPosition(at);
    if (withCollider) {
      auto* trigger = o->AddComponent<BoxCollider>();
      trigger->SetSize({3, 3, 3});
      trigger->SetIsTrigger(true);
    }
    GameObject::Create("Notes", o->transform);
    GameObject::Create("Glow", o->transform);
    return o->AddComponent<ItemCollect>();
  }
  // Not the opposite of Hidden: a pickup with one child on and one off fails both, so either check
  // also catches a half-finished change. Without a collider the children alone decide.
  static bool Shown(ItemCollect* pickup) {
    for (Transform* child : pickup->transform->Children()) {
      if (!child->gameObject->ActiveSelf()) return false;
    }
    Collider* collider = pickup->GetComponent<Collider>();
    return !collider || collider->IsEnabled();
  }
  static bool Hidden(ItemCollect* pickup) {
    for (Transform* child : pickup->transform->Children()) {
      if (child->gameObject->ActiveSelf()) return false;
    }
    Collider* collider = pickup->GetComponent<Collider>();
    return !collider || !collider->IsEnabled();
  }
  int Cash() { return engine.Store().GetInt(ProgressStore::kTotalCash); }

  Engine engine;
  GamePlayManager* level = nullptr;
};

// If the 101 amounts are equally likely, 3000 draws miss a given end with a chance of
// (100/101)^3000, about 1 in 10^13, so the exact ends can be asserted.
TEST_F(ItemCollectTest, EveryPayoutIsAWholeAmountFrom200To300BothEndsIncluded) {
  ItemCollect* pickup = MakePickup(true);
  int lowest = 1000, highest = 0, total = 0;
  for (int i = 0; i < 3000; ++i) {
    const int before = Cash();
    pickup->InteractWithMeOnEnter(nullptr);
    const int paid = Cash() - before;
    lowest = std::min(lowest, paid);
    highest = std::max(highest, paid);
    total += paid;
    // Brings the pickup back without the wait; otherwise the next touch would pay 0 and drag
    // `lowest` down with it.
    pickup->ReActivate();
  }
  EXPECT_EQ(lowest, 200);
  EXPECT_EQ(highest, 300);
  EXPECT_EQ(level->InGameCollectedCash(), total);
}

TEST_F(ItemCollectTest, ACollectedPickupPaysNothingUntilItComesBackAfterThirtySecondsOfPlay) {
  for (bool withCollider : {true, false}) {
    ItemCollect* pickup = MakePickup(withCollider);
    engine.RunFrame();
    // Both rounds pay into the same store, so the second one starts with the first one's money and
    // has to compare differences.
    const int start = Cash();
    pickup->InteractWithMeOnEnter(nullptr);
    const int paid = Cash() - start;
    EXPECT_TRUE(Hidden(pickup)) << withCollider;
    engine.RunFor(10.0);
    pickup->InteractWithMeOnEnter(nullptr);  // touched meanwhile
    EXPECT_EQ(Cash() - start, paid);
    // Paused for a minute: the wait stands still.
    Time::SetTimeScale(0.0f);
    engine.RunFor(60.0);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(Hidden(pickup)) << withCollider;
    // 10 + 19.8 makes 29.8 s of game time, and the next step 30.2 s. The touch at 10 s must not
    // restart the wait, or the pickup would stay hidden until 40 s.
    engine.RunFor(19.8);
    EXPECT_TRUE(Hidden(pickup)) << withCollider;
    engine.RunFor(0.4);
    EXPECT_TRUE(Shown(pickup)) << withCollider;
    pickup->InteractWithMeOnEnter(nullptr);
    EXPECT_GE(Cash() - start, paid + 200);
  }
}

TEST_F(ItemCollectTest, WithoutALevelManagerAPickupHidesAndComesBackButPaysNobody) {
  ItemCollect* pickup = MakePickup(true);
  wh::Destroy(level->gameObject);
  engine.RunFrame();
  ASSERT_EQ(GamePlayManager::Instance(), nullptr);
  pickup->InteractWithMeOnEnter(nullptr);
  EXPECT_TRUE(Hidden(pickup));
  EXPECT_EQ(Cash(), 0);
  engine.RunFor(30.1);
  EXPECT_TRUE(Shown(pickup));
}

TEST_F(ItemCollectTest, ThePlayersBusDrivingThroughCollectsItAndOtherBodiesDoNot) {
  ItemCollect* pickup = MakePickup(true, {0, 1, 10});
  auto body = [&](const char* name, float z) {
    Engine::WakeDeferral building(engine);
    GameObject* o = GameObject::Create(name);
    o->transform->SetPosition({0, 1, z});
    o->AddComponent<BoxCollider>()->SetSize({2, 2, 4});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    return rb;
  };
  // The bus waits behind while another car drives through first.
  Rigidbody* bus = body("PlayerBus", -30.0f);
  // Registration is what sets the bus apart from the car, which gets the same box and body.
  Torv_SceneManager::Instance()->RegisterPlayer(bus->transform);
  Rigidbody* stranger = body("Car", 0.0f);
  stranger->SetVelocity({0, 0, 10});
  // The car travels from z = 0 to 20, right through the pickup at 10.
  engine.RunFor(2.0);
  EXPECT_EQ(Cash(), 0);
  EXPECT_TRUE(Shown(pickup));

  bus->SetVelocity({0, 0, 15});
  // The bus goes from z = -30 to 30. Its front starts at -28 and meets the trigger at 8.5 after
  // 36.5 / 15, about 2.4 s; the 1.6 s left are too short for the pickup to come back.
  engine.RunFor(4.0);
  EXPECT_GE(Cash(), 200);
  EXPECT_LE(Cash(), 300);
  EXPECT_TRUE(Hidden(pickup));
}

TEST(es, HoldingTheBackKeyQuits) {
  Engine engine;
  {
    Engine::WakeDeferral building(engine);
    GameObject::Create("Quit")->AddComponent<es>();
  }
  // Idle frames first, so a quit requested without the key would be noticed.
  engine.RunFrames(3);
  EXPECT_FALSE(engine.QuitRequested());
  engine.GetInput().PressKey(Key::Escape);
  engine.RunFrame();
  EXPECT_TRUE(engine.QuitRequested());
}

}  // namespace
}  // namespace wh

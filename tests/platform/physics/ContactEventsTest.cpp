// Trigger and collision callbacks: sequences (Enter, a Stay every step, Exit), both sides,
// layer matrix, contact records and objects that go away during a dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestWorld.h"

namespace wh {
namespace {

using namespace testing_physics;

class Journal : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  std::vector<Collision> collisions;
  std::function<void()> onTriggerEnter;

  void Note(const char* what, const Collider* other) {
    if (out) out->push_back(gameObject->name + "." + what + ":" + other->gameObject->name);
  }
  void OnTriggerEnter(Collider* other) override {
    Note("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter();
  }
  void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Note("CollisionEnter", c.collider);
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }
  // Stays are counted rather than logged, one a step; a stay outside an Enter..Exit is wrong.
  int stays = 0;
  int strayStays = 0;
  void CountStay() {
    ++stays;
    if (!out || out->empty() || out->back().find("Enter") == std::string::npos) ++strayStays;
  }
  void OnTriggerStay(Collider*) override { CountStay(); }
  void OnCollisionStay(const Collision&) override { CountStay(); }
};

// Drives a gravity-free body along +z through a trigger volume at z = 10.
struct DriveThrough {
  Rigidbody* bus = nullptr;
  BoxCollider* stop = nullptr;
  Journal* busJournal = nullptr;
  Journal* stopJournal = nullptr;
  std::vector<std::string> log;

  explicit DriveThrough(int busLayer = 0, int stopLayer = 0) {
    bus = MakeBody("Bus", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 4.0f}, 1000.0f, busLayer);
    bus->SetUseGravity(false);
    bus->SetVelocity({0.0f, 0.0f, 10.0f});
    stop = MakeBox("Stop", {0.0f, 1.0f, 10.0f}, {4.0f, 4.0f, 2.0f}, stopLayer);
    stop->SetIsTrigger(true);
    busJournal = bus->gameObject->AddComponent<Journal>();
    stopJournal = stop->gameObject->AddComponent<Journal>();
    busJournal->out = stopJournal->out = &log;
  }
};

TEST(ContactEventsTest, ABodyDrivingThroughATriggerEntersOnceAndExitsOnce) {
  Engine engine;
  DriveThrough scene;
  engine.RunFor(3.0);
  EXPECT_EQ(scene.log, (std::vector<std::string>{"Bus.TriggerEnter:Stop", "Stop.TriggerEnter:Bus",
                                                 "Bus.TriggerExit:Stop", "Stop.TriggerExit:Bus"}));
  // Triggers do not push.
  EXPECT_NEAR(scene.bus->velocity().z, 10.0f, 1e-4f);
}

// Between its Enter and its Exit a contact is a Stay in every step, on both sides, for
// triggers and for touching solids alike.
TEST(ContactEventsTest, EveryStepBetweenEnterAndExitIsAStay) {
  {
    SCOPED_TRACE("trigger");
    Engine engine;
    DriveThrough scene;
    engine.RunFor(3.0);
    ASSERT_EQ(scene.log.size(), 4u);
    // The 4 m bus overlaps the 2 m stop for 0.6 s at 10 m/s: about 30 steps.
    for (Journal* j : {scene.busJournal, scene.stopJournal}) {
      EXPECT_NEAR(j->stays, 30, 2);
      EXPECT_EQ(j->strayStays, 0);
    }
  }
  {
    SCOPED_TRACE("collision");
    Engine engine;
    BoxCollider* ground = MakeGround();
    Rigidbody* crate = MakeBody("Crate", {0.0f, 0.6f, 0.0f}, Vector3::One(), 10.0f);
    std::vector<std::string> log;
    Journal* crateJournal = crate->gameObject->AddComponent<Journal>();
    Journal* groundJournal = ground->gameObject->AddComponent<Journal>();
    crateJournal->out = groundJournal->out = &log;
    engine.RunFor(2.0);  // lands within a few steps and rests there
    EXPECT_EQ(log, (std::vector<std::string>{"Ground.CollisionEnter:Crate",
                                             "Crate.CollisionEnter:Ground"}));
    for (Journal* j : {crateJournal, groundJournal}) {
      EXPECT_GT(j->stays, 80);
      EXPECT_EQ(j->strayStays, 0);
    }
  }
}

TEST(ContactEventsTest, IgnoredLayersRaiseNoEvents) {
  Engine engine;
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  DriveThrough scene(8, 9);
  // A wall on an ignored layer is driven through as well.
  BoxCollider* wall = MakeBox("Wall", {0.0f, 1.0f, 20.0f}, {4.0f, 4.0f, 1.0f}, 9);
  wall->gameObject->AddComponent<Journal>()->out = &scene.log;
  engine.RunFor(3.0);
  EXPECT_TRUE(scene.log.empty());
  EXPECT_GT(scene.bus->position().z, 25.0f);
}

TEST(ContactEventsTest, ObjectDeactivatedInACallbackGetsNoFurtherCallbacks) {
  Engine engine;
  DriveThrough scene;
  // The bus's first callback switches the stop off: the stop hears nothing, and no exit
  // follows for either side.
  scene.busJournal->onTriggerEnter = [&] { scene.stop->gameObject->SetActive(false); };
  engine.RunFor(3.0);
  EXPECT_EQ(scene.log, (std::vector<std::string>{"Bus.TriggerEnter:Stop"}));
}

TEST(ContactEventsTest, DisabledColliderAndDestroyedObjectsGetNoEvents) {
  Engine engine;
  DriveThrough scene;
  scene.stop->SetEnabled(false);
  Rigidbody* other = MakeBody("Other", {5.0f, 1.0f, 0.0f}, Vector3::One(), 1.0f);
  other->SetUseGravity(false);
  BoxCollider* trigger = MakeBox("Doomed", {5.0f, 1.0f, 10.0f}, {4.0f, 4.0f, 2.0f});
  trigger->SetIsTrigger(true);
  trigger->gameObject->AddComponent<Journal>()->out = &scene.log;
  other->SetVelocity({0.0f, 0.0f, 10.0f});
  Destroy(trigger->gameObject);
  engine.RunFor(3.0);
  EXPECT_TRUE(scene.log.empty());
}

TEST(ContactEventsTest, ImpactReportsNormalRelativeVelocityAndBothSides) {
  Engine engine;
  MakeGround();
  BoxCollider* wall = MakeBox("Wall", {0.0f, 1.0f, 10.0f}, {6.0f, 2.0f, 1.0f});
  Rigidbody* cart = MakeBody("Cart", {0.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 2.0f}, 100.0f);
  cart->SetUseGravity(false);
  cart->SetVelocity({0.0f, 0.0f, 6.0f});
  auto* cartJournal = cart->gameObject->AddComponent<Journal>();
  auto* wallJournal = wall->gameObject->AddComponent<Journal>();
  std::vector<std::string> log;
  cartJournal->out = wallJournal->out = &log;
  engine.RunFor(2.0);
  ASSERT_FALSE(cartJournal->collisions.empty());
  ASSERT_FALSE(wallJournal->collisions.empty());
  const Collision& hit = cartJournal->collisions.front();
  EXPECT_EQ(hit.collider, wall);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.gameObject, wall->gameObject);
  // The wall is still, the cart came at 6 m/s: seen from the cart, the wall comes at it.
  EXPECT_NEAR(hit.relativeVelocity.z, -6.0f, 0.05f);
  ASSERT_GT(hit.contactCount(), 0);
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.normal.z, -1.0f, 1e-3f);  // away from the wall, towards the cart
    EXPECT_NEAR(p.point.z, 9.5f, 0.05f);
    EXPECT_EQ(p.thisCollider, cart->gameObject->GetComponent<BoxCollider>());
    EXPECT_EQ(p.otherCollider, wall);
  }
  const Collision& seenByWall = wallJournal->collisions.front();
  EXPECT_EQ(seenByWall.rigidbody, cart);
  EXPECT_NEAR(seenByWall.relativeVelocity.z, 6.0f, 0.05f);
  EXPECT_NEAR(seenByWall.contacts.front().normal.z, 1.0f, 1e-3f);
  EXPECT_LT(cart->velocity().z, 1.0f);  // stopped by the wall
  // Both sides hear of the impact in the same step, in a fixed order.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "Wall.CollisionEnter:Cart");
  EXPECT_EQ(log[1], "Cart.CollisionEnter:Wall");
}

}  // namespace
}  // namespace wh

// Waypoint following: forward and reverse from a middle node, end events, reset, pause, and
// nodes that move with their parent.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "platform/physics/PhysicsTestWorld.h"

namespace wh {
namespace {

// Each test walks one traveler along five nodes at x 0, 2, 4, 6 and 8, while callbacks record the
// nodes reached and count the ends. The walker starts at x 4, level with node 2 but one unit aside
// in z, so returning to the start can be told from standing on the path. The engine is a member,
// so it exists before SetUp creates any object.
class WaypointsTravelerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* g = GameObject::Create("Path");
    group = g->AddComponent<WaypointsGroup>();
    for (int i = 0; i < 5; ++i) {
      auto wp = std::make_shared<Waypoint>();
      wp->position = {static_cast<float>(i) * 2.0f, 0.0f, 0.0f};
      group->AddWaypoint(wp);
    }
    GameObject* w = GameObject::Create("Walker");
    w->transform->SetPosition({4.0f, 0.0f, 1.0f});
    traveler = w->AddComponent<WaypointsTraveler>();
    traveler->MoveSpeed = 4.0f;
    traveler->SetWaypointsGroup(group);
    traveler->onWaypointReached = [this](int i) { reached.push_back(i); };
    traveler->onEndReached = [this] { ++ends; };
    engine.RunFrame();
  }
  Engine engine;
  WaypointsGroup* group = nullptr;
  WaypointsTraveler* traveler = nullptr;
  std::vector<int> reached;
  int ends = 0;
};

TEST_F(WaypointsTravelerTest, WalksFromAMiddleNodeInEitherDirectionAndEndsOnce) {
  struct Case {
    WaypointsTraveler::TravelDirection direction;
    std::vector<int> nodes;
    float endX;
  };
  for (const Case& c : {Case{WaypointsTraveler::FORWARD, {2, 3, 4}, 8.0f},
                        Case{WaypointsTraveler::REVERSE, {2, 1, 0}, 0.0f}}) {
    // Both cases share one walker and one record, so the second must start from a clean list and
    // count.
    reached.clear();
    ends = 0;
    traveler->ResetTraveler();
    traveler->SetMyTravelDirectionAfterStart(c.direction, 2);
    traveler->isMoving = true;
    // Ample time: one unit to node 2 and four more to the last node take 1.25 s at speed 4.
    engine.RunFor(5.0);
    EXPECT_EQ(reached, c.nodes);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(traveler->isMoving);
    EXPECT_NEAR(traveler->transform->Position().x, c.endX, 0.05f);
    // It faces the way it last walked.
    const float facing = traveler->transform->Forward().x;
    // In reverse it walks towards -x, so the sign is flipped to let one bound serve both
    // directions.
    EXPECT_GT(c.direction == WaypointsTraveler::FORWARD ? facing : -facing, 0.9f);
  }
  traveler->ResetTraveler();
  EXPECT_NEAR(traveler->transform->Position().z, 1.0f, 1e-4f);
}

TEST_F(WaypointsTravelerTest, PauseHoldsAndResumeGoesOn) {
  traveler->StartTraveling();
  engine.RunFor(0.5);
  traveler->Pause();
  const Vector3 held = traveler->transform->Position();
  engine.RunFor(1.0);
  EXPECT_EQ(traveler->transform->Position(), held);
  traveler->Resume();
  engine.RunFor(5.0);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ends, 1);
}

TEST_F(WaypointsTravelerTest, ChildNodesAreFollowedWhereTheyAreNowAndDestroyAtEnd) {
  group->createCustomWayPoints = true;
  group->CreateCustomWapoints();
  engine.RunFrame();
  ASSERT_EQ(group->transform->ChildCount(), 5);
  EXPECT_EQ(group->transform->GetChild(3)->gameObject->name, "MyWp3");
  // The children move with their parent while the stored waypoint positions stay at z 0, so
  // heading for z 10 shows that the child transforms are read.
  group->transform->SetPosition({0.0f, 0.0f, 10.0f});  // the bus drove on
  group->XYZConstraint = WaypointsGroup::XZ;
  traveler->destroyOnWaypointReached = true;
  traveler->SetMyTravelDirectionAfterStart(WaypointsTraveler::FORWARD, 3);
  // The raw traveler pointer must not be used once the walker is destroyed; this reference can
  // still be tested then.
  Ref<GameObject> walker = traveler->gameObject;
  traveler->isMoving = true;
  engine.RunFor(0.5);
  ASSERT_TRUE(walker);
  // Node 3 is about 9.2 units away, so 2 units of travel bring z from 1 to about 2.95.
  EXPECT_GT(traveler->transform->Position().z, 2.5f);
  EXPECT_NEAR(traveler->transform->Position().y, 0.0f, 1e-4f);
  engine.RunFor(5.0);
  EXPECT_EQ(reached, (std::vector<int>{3, 4}));
  EXPECT_FALSE(walker);
}

TEST_F(WaypointsTravelerTest, StaysOnTheGroundOverAKerb) {
  testing_physics::MakeGround();
  // Centred at 0.075 and 0.15 high, the kerb has its top at 0.15 and spans x 3 to 5, across the
  // path.
  testing_physics::MakeBox("Kerb", {4.0f, 0.075f, 0.0f}, {2.0f, 0.15f, 4.0f});
  group->XYZConstraint = WaypointsGroup::XZ;
  traveler->StickToGround = true;
  traveler->transform->SetPosition({0.0f, 0.0f, 0.0f});
  engine.RunFrame();
  traveler->StartTraveling();
  float highest = 0.0f;
  for (int i = 0; i < 60 * 3; ++i) {
    engine.RunFrame();
    // The walk ends beyond the kerb, so only the running maximum shows the climb.
    highest = std::max(highest, traveler->transform->Position().y);
  }
  EXPECT_NEAR(highest, 0.15f, 0.01f);
  EXPECT_NEAR(traveler->transform->Position().y, 0.0f, 0.01f);  // down again past the kerb
  EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace wh

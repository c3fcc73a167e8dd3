// Pedestrians: walking a node network and turning back at its end, crossings held by traffic,
// stepping out of a bus's way, and dying when a bus hits them fast.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/packages/pedestrians/PedestrianAgent.h"
#include "platform/packages/pedestrians/PedestrianCrowd.h"
#include "platform/packages/pedestrians/PedestrianNode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/Rigidbody.h"

namespace wh {
namespace {

using namespace testing_physics;

// Gives walkers their tuning and the player's transform, and records deaths so that a test can
// count them. The player is null unless a test sets it.
struct FakeOwner : PedestrianOwner {
  PedestrianTuning tuning;
  Transform* player = nullptr;
  std::vector<PedestrianAgent*> killed;
  const PedestrianTuning& Tuning() const override { return tuning; }
  Transform* PlayerTransform() const override { return player; }
  void OnPedestrianKilled(PedestrianAgent& p) override { killed.push_back(&p); }
};

class PedestrianAgentTest : public ::testing::Test {
 protected:
  // A straight pavement of `count` nodes 5 m apart along +x, linked both ways.
  void MakeLine(int count) {
    // All nodes are made before any is linked, because each link needs both neighbours. Three
    // nodes lie at x = 0, 5 and 10, and each end node is given only one link.
    for (int i = 0; i < count; ++i) {
      GameObject* o = GameObject::Create("Node");
      o->transform->SetPosition({static_cast<float>(i) * 5.0f, 0.0f, 0.0f});
      nodes.push_back(o->AddComponent<PedestrianNode>());
    }
    for (int i = 0; i + 1 < count; ++i) {
      nodes[i]->NextNode = nodes[i + 1];
      nodes[i + 1]->PreNode = nodes[i];
    }
  }
  // Builds a walker whose origin is at its feet: a capsule 1.8 m high centred at 0.9 reaches from
  // 0 to 1.8. The target may be null, for a walker with nowhere to go. The agent is given a
  // pointer to the fixture's owner, so changes a test makes there concern every walker it builds.
  PedestrianAgent* MakeWalker(const Vector3& at, PedestrianNode* target) {
    GameObject* o = GameObject::Create("Pedestrian");
    o->transform->SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.3f);
    auto* agent = o->AddComponent<PedestrianAgent>();
    agent->SetOwner(&owner);
    agent->SetWalkingSpeed(2.0f);
    agent->SetNavigationAccuracy(0.5f);
    agent->SetTargetNode(target);
    return agent;
  }
  Engine engine;
  FakeOwner owner;
  std::vector<PedestrianNode*> nodes;
};

TEST_F(PedestrianAgentTest, WalksTheNetworkAndTurnsBackAtItsEnd) {
  MakeLine(3);
  PedestrianAgent* p = MakeWalker({0.0f, 0.0f, 0.0f}, nodes[1]);
  p->SetLoopAdaptive(true);
  p->SetLoopDelay(1.0f);
  float farthest = 0.0f;
  bool waited = false;
  // Sampled every frame, because the farthest point and the pause are over by the end of the run.
  // At 2 m/s the last node takes about 4.75 s and the pause 1 s, which leaves some 3 s of the 9
  // for walking back.
  for (int i = 0; i < 60 * 9; ++i) {
    engine.RunFrame();
    farthest = std::max(farthest, p->transform->Position().x);
    waited = waited || p->state() == PedestrianAgent::State::Waiting;
  }
  // The node is at 10 and counts as reached within 0.5, so the walker may turn at about 9.5.
  EXPECT_GT(farthest, 9.4f);  // reached the last node
  EXPECT_TRUE(waited);        // paused there before turning back
  EXPECT_TRUE(p->reverse());
  EXPECT_LT(p->transform->Position().x, 8.0f);
}

TEST_F(PedestrianAgentTest, WaitsWhileTheCrossingIsHeldThenCrosses) {
  MakeLine(2);
  GameObject* far = GameObject::Create("Across");
  far->transform->SetPosition({0.0f, 0.0f, 10.0f});
  auto* across = far->AddComponent<PedestrianNode>();
  nodes[0]->ZebraCrossNodes.push_back(across);
  nodes[0]->Stop = true;
  owner.tuning.CrossChance = 100.0f;
  // Far longer than the 10 s this test runs, which leaves the clearing of Stop below as the only
  // change between waiting and crossing.
  owner.tuning.ZebraCrossWaitTime = 100.0f;
  PedestrianAgent* p = MakeWalker({0.0f, 0.0f, -1.0f}, nodes[0]);
  engine.RunFor(3.0);
  EXPECT_EQ(p->state(), PedestrianAgent::State::Waiting);
  EXPECT_LT(p->transform->Position().z, 0.5f);
  nodes[0]->Stop = false;
  engine.RunFor(1.0);
  EXPECT_EQ(p->state(), PedestrianAgent::State::Crossing);
  EXPECT_EQ(nodes[0]->CrossingPeds, 1);
  // The crossing is 10 m long, 5 s at 2 m/s, so 7 s after the release the walker is over.
  engine.RunFor(6.0);
  EXPECT_GT(p->transform->Position().z, 9.0f);
  // The count must come back down once the walker is across, or the node would go on reporting
  // someone on the crossing.
  EXPECT_EQ(nodes[0]->CrossingPeds, 0);
}

TEST_F(PedestrianAgentTest, StepsOutOfTheWayOfABusComingAtIt) {
  MakeLine(2);
  Rigidbody* bus = MakeBody("Bus", {0.0f, 1.5f, -20.0f}, {2.5f, 3.0f, 10.0f}, 10000.0f);
  bus->SetUseGravity(false);
  owner.player = bus->transform;
  PedestrianAgent* p = MakeWalker({0.0f, 0.0f, 0.0f}, nodes[1]);
  // With no walking speed, any sideways movement comes from fleeing.
  p->SetWalkingSpeed(0.0f);
  engine.RunFrame();
  bus->SetVelocity({0.0f, 0.0f, 8.0f});
  // The bus is 10 m long, so its front starts at z = -15 and after 1 s at 8 m/s is still about 7 m
  // away. The walker has to react to the approach, not to a touch.
  engine.RunFor(1.0);
  EXPECT_EQ(p->state(), PedestrianAgent::State::Fleeing);
  // Half the bus's width plus the walker's radius is 1.55 m, so 2 m is clear of it on either side.
  EXPECT_GT(std::abs(p->transform->Position().x), 2.0f);
}

TEST_F(PedestrianAgentTest, WalksOnTheNavigationMeshAndRunsFromAHorn) {
  MakeLine(3);
  GameObject* floor = MakeGround()->gameObject;
  floor->AddComponent<NavMeshSource>();
  engine.RunFrame();
  ASSERT_TRUE(NavMesh::BuildForScene().IsBuilt());
  PedestrianAgent* p = MakeWalker({0.0f, 0.0f, 0.0f}, nodes[1]);
  p->SetUseNavigation(true);
  p->gameObject->AddComponent<NavMeshAgent>();
  // In 3.5 s the walker covers about 7 m, enough to reach node 1 at x = 5 and be given the next
  // target but not to arrive at node 2.
  engine.RunFor(3.5);
  EXPECT_GT(p->transform->Position().x, 4.0f);  // past node 1 on the mesh, heading for node 2
  EXPECT_EQ(p->TargetNode(), nodes[2]);

  // A horn from a bus coming along +x behind it: off the bus's path, sideways.
  const float zBefore = p->transform->Position().z;
  PedestrianCrowd::Current().SoundHorn(p->transform->Position() - Vector3{6.0f, 0.0f, 0.2f},
                                       Vector3{1.0f, 0.0f, 0.0f}, 20.0f);
  // Checked before another frame runs: the horn changes the state within the call itself.
  EXPECT_EQ(p->state(), PedestrianAgent::State::Fleeing);
  engine.RunFor(1.0);
  // Only the distance matters, since the walker may leave to either side.
  EXPECT_GT(std::abs(p->transform->Position().z - zBefore), 2.0f);
}

TEST_F(PedestrianAgentTest, DiesWhenHitFastAndTellsItsOwner) {
  MakeLine(2);
  struct Case {
    float busSpeed;
    bool dies;
  };
  // Both buses reach the walker: the front starts at z = -3 and travels about 6 m at the lower
  // speed in 2 s. So the first case shows that a slow touch is survived, not that the bus missed.
  // owner.player stays null, so the bus is not presented to the walker as the player's vehicle.
  for (const Case& c : {Case{3.0f, false}, Case{12.0f, true}}) {
    owner.killed.clear();
    PedestrianAgent* p = MakeWalker({0.0f, 0.0f, 0.0f}, nullptr);
    Rigidbody* bus = MakeBody("Bus", {0.0f, 1.5f, -6.0f}, {2.5f, 3.0f, 6.0f}, 10000.0f);
    bus->SetUseGravity(false);
    engine.RunFrame();
    for (int i = 0; i < 120; ++i) {
      // Set again every frame so that contact cannot slow the bus and blur the speed under test.
      bus->SetVelocity({0.0f, 0.0f, c.busSpeed});
      engine.RunFrame();
    }
    EXPECT_EQ(p->IsDead(), c.dies) << c.busSpeed;
    EXPECT_EQ(owner.killed.size(), c.dies ? 1u : 0u);
    if (c.dies) {
      EXPECT_LT(p->transform->Up().y, 0.2f);  // lying on the ground
      // The half second is a margin past the time a body is left lying.
      engine.RunFor(owner.tuning.corpseDuration + 0.5);
      EXPECT_FALSE(p->gameObject->ActiveSelf());  // handed back for the game to remove
    }
    // Both must be gone before the next case, which puts its own walker and bus in the same
    // places.
    engine.Destroy(bus->gameObject);
    engine.Destroy(p->gameObject);
    engine.RunFrame();
  }
}

}  // namespace
}  // namespace wh

namespace wh {
namespace {

// Walking by itself up onto a kerb 0.2 m high and down again, feet on what the ground layer
// holds; a walker with no ground layers keeps the height it was placed at.
TEST_F(PedestrianAgentTest, WalkingByItselfKeepsItsFeetOnTheGroundLayers) {
  const int groundLayer = engine.GetLayers().NameToLayer("Ground");
  // The box is 1 m thick with its centre 0.5 below top, so the surface lies exactly at y = top.
  auto slab = [&](float x, float top, float length) {
    GameObject* o = GameObject::Create("Slab");
    o->layer = groundLayer;
    o->transform->SetPosition({x, top - 0.5f, 0.0f});
    o->AddComponent<BoxCollider>()->SetSize({length, 1.0f, 6.0f});
  };
  slab(2.5f, 0.0f, 5.0f);  // road, x 0..5
  slab(7.5f, 0.2f, 5.0f);  // kerb, x 5..10
  // Something that is not ground, hanging over the walk, is no floor.
  GameObject* sign = GameObject::Create("Sign");
  // Spans x 2.5 to 3.5 at a height of about 1.2, within the walker's own height. If it were taken
  // for ground, y would jump and the check on highest would catch it.
  sign->transform->SetPosition({3.0f, 1.2f, 0.0f});
  sign->AddComponent<BoxCollider>()->SetSize({1.0f, 0.1f, 6.0f});
  MakeLine(3);
  PedestrianAgent* grounded = MakeWalker({0.5f, 0.0f, 0.0f}, nodes[2]);
  // An object's layer is an index, while the walker takes a mask with one bit per layer, hence the
  // shift.
  grounded->SetGroundLayers(1u << groundLayer);
  // Walks beside the first over the same slabs, which reach 3 m to each side, but without ground
  // layers; it must stay at exactly 0 even where the kerb is higher.
  PedestrianAgent* level = MakeWalker({0.5f, 0.0f, 1.0f}, nodes[2]);
  float highest = 0.0f;
  // 270 frames are 4.5 s, about 9 m at 2 m/s, so the walk ends near x = 9.5, still on the kerb.
  for (int frame = 0; frame < 270; ++frame) {
    engine.RunFrame(1.0 / 60.0);
    const float x = grounded->transform->Position().x, y = grounded->transform->Position().y;
    highest = std::max(highest, y);
    // The bands leave out the stretch round the step at x = 5, where the height changes.
    if (x > 2.0f && x < 4.5f) EXPECT_NEAR(y, 0.0f, 1e-3f) << "on the road at " << x;
    if (x > 5.5f && x < 9.0f) EXPECT_NEAR(y, 0.2f, 1e-3f) << "on the kerb at " << x;
  }
  // Guards the checks in the loop: a walker that stopped early would never enter the kerb band,
  // and they would pass without testing anything.
  EXPECT_GT(grounded->transform->Position().x, 7.0f);
  EXPECT_NEAR(highest, 0.2f, 1e-3f);
  EXPECT_EQ(level->transform->Position().y, 0.0f);
}

}  // namespace
}  // namespace wh

// Navigation mesh: build from walkable sources, agents walking round obstacles, off-mesh input.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"

namespace wh {
namespace {

BoxCollider* MakeSlab(const char* name, const Vector3& position, const Vector3& size,
                      NavArea area) {
  GameObject* o = GameObject::Create(name);
  o->transform->SetPosition(position);
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(size);
  o->AddComponent<NavMeshSource>()->area = area;
  return box;
}

class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 20 m square floor with a 10 m wall across the middle, open at both ends.
    MakeSlab("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, NavArea::Walkway);
    MakeSlab("Wall", {0.0f, 1.0f, 0.0f}, {10.0f, 2.0f, 1.0f}, NavArea::NotWalkable);
    engine.RunFrame();
    mesh = &NavMesh::BuildForScene();
  }
  NavMeshAgent* MakeAgent(const Vector3& at) {
    GameObject* o = GameObject::Create("Walker");
    o->transform->SetPosition(at);
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->SetSpeed(3.0f);
    return agent;
  }
  Engine engine;
  NavMesh* mesh = nullptr;
};

TEST_F(NavMeshTest, AgentWalksRoundTheWallToItsDestination) {
  ASSERT_TRUE(mesh->IsBuilt());
  NavMeshAgent* agent = MakeAgent({0.0f, 0.0f, -4.0f});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({0.0f, 0.0f, 4.0f}));

  NavMeshPath path;
  ASSERT_TRUE(agent->CalculatePath({0.0f, 0.0f, 4.0f}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_GE(path.corners.size(), 3u);  // it has to turn at the wall's end
  EXPECT_GT(path.Length(), 10.0f);     // the straight line is 8 m through the wall

  engine.RunFor(12.0);
  EXPECT_LT(Vector3::Distance(agent->transform->Position(), {0.0f, 0.0f, 4.0f}), 0.5f);
  EXPECT_LT(agent->remainingDistance(), 0.5f);
  EXPECT_LT(agent->velocity().Magnitude(), 0.5f);
}

TEST_F(NavMeshTest, OffMeshDestinationSnapsToTheNearestPoint) {
  NavMeshAgent* agent = MakeAgent({-5.0f, 0.0f, -5.0f});
  // 1.5 m beyond the floor's edge at x = 10 (the edge shrinks by the agent's radius).
  ASSERT_TRUE(agent->SetDestination({11.5f, 0.0f, -5.0f}));
  EXPECT_GT(agent->destination().x, 9.0f);
  EXPECT_LE(agent->destination().x, 10.0f);
  EXPECT_NEAR(agent->destination().z, -5.0f, 0.25f);

  NavMeshHit hit;
  EXPECT_TRUE(mesh->SamplePosition({0.0f, 3.0f, -6.0f}, hit, 4.0f));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.2f);
}

TEST_F(NavMeshTest, FarOffInputWarnsAndChangesNothing) {
  std::vector<std::string> warnings;
  const int sink = Log::AddSink([&](const LogLine& line) {
    if (line.level == LogLevel::Warning) warnings.push_back(line.text);
  });
  NavMeshAgent* lost = MakeAgent({100.0f, 0.0f, 100.0f});
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->SetDestination({0.0f, 0.0f, 0.0f}));
  NavMeshAgent* agent = MakeAgent({-5.0f, 0.0f, -5.0f});
  EXPECT_FALSE(agent->SetDestination({60.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->Warp({0.0f, -30.0f, 0.0f}));
  Log::RemoveSink(sink);
  EXPECT_EQ(warnings.size(), 4u);
}

// Two pavements with a road between them: the road joins them for everyone, but a walker kept to
// pavements by its area mask finds no way across.
TEST(NavMeshAreas, TheAreaMaskKeepsAPathOffExcludedAreas) {
  Engine engine;
  MakeSlab("PavementSouth", {0.0f, -0.5f, -6.0f}, {20.0f, 1.0f, 8.0f}, NavArea::Walkway);
  MakeSlab("Road", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 4.0f}, NavArea::Road);
  MakeSlab("PavementNorth", {0.0f, -0.5f, 6.0f}, {20.0f, 1.0f, 8.0f}, NavArea::Walkway);
  engine.RunFrame();
  NavMesh& mesh = NavMesh::BuildForScene();
  ASSERT_TRUE(mesh.IsBuilt());
  const Vector3 from{0.0f, 0.0f, -6.0f}, to{0.0f, 0.0f, 6.0f};

  NavMeshPath anywhere;
  ASSERT_TRUE(mesh.CalculatePath(from, to, anywhere));
  EXPECT_EQ(anywhere.status, NavMeshPathStatus::PathComplete);

  NavMeshPath pavementsOnly;
  const bool found =
      mesh.CalculatePath(from, to, pavementsOnly, NavAreas::MaskOf(NavArea::Walkway));
  EXPECT_TRUE(!found || pavementsOnly.status != NavMeshPathStatus::PathComplete);
}

TEST(NavMeshBuild, NothingWalkableIsReportedNotBuilt) {
  Engine engine;
  NavMesh& mesh = NavMesh::BuildForScene();
  EXPECT_FALSE(mesh.IsBuilt());
  NavMeshPath path;
  EXPECT_FALSE(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}, path));
}

}  // namespace
}  // namespace wh

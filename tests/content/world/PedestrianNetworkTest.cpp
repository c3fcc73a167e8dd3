// The walking network laid along a world's walkways: chains, rings and zebra crossings, and
// the city's network with every crossing linked.
#include <gtest/gtest.h>

#include "ambient/WendNodeIdentity.h"
#include "content/world/PedestrianNetwork.h"
#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianPlace.h"
#include "platform/physics/Collider.h"

namespace wh {
namespace {

TEST(PedestrianNetwork, ChainsWalkwaysClosesRingsAndSetsCrossingsIntoTheirChains) {
  Engine engine;
  Transform* root = GameObject::Create("Nodes")->transform;
  const std::vector<std::vector<Vector3>> ways = {
      {{5, 0, 0}, {5, 0, 10}, {5, 0, 20}},
      {{-5, 0, 0}, {-5, 0, 10}, {-5, 0, 20}},
      {{40, 0, 0}, {50, 0, 0}, {50, 0, 10}, {40, 0, 10}, {40, 0, 0}},
  };
  // One zebra between the first two walkways; one end of the other lies on no walkway.
  const std::vector<WorldCrossing> crossings = {{{5, 0, 12}, {-5, 0, 12}}, {{5, 0, 4}, {20, 0, 4}}};
  std::vector<WendNodeIdentity*> nodes = BuildPedestrianNetwork(root, ways, crossings);
  // 3 + 1 crossing end on each line and the ring's 4; the half-fitting crossing adds nothing.
  ASSERT_EQ(nodes.size(), 12u);
  for (WendNodeIdentity* n : nodes) {
    ASSERT_NE(n->Place(), nullptr);
    EXPECT_EQ(n->Place()->specialPedestrianName, "Human");
    EXPECT_TRUE(n->GetComponent<Collider>()->isTrigger());
    EXPECT_NE(n->mesh.Get(), nullptr);
  }
  auto at = [&](const Vector3& p) -> WendNodeIdentity* {
    for (WendNodeIdentity* n : nodes)
      if (Vector3::Distance(n->transform->Position(), p) < 1e-3f) return n;
    return nullptr;
  };
  WendNodeIdentity* east = at({5, 0, 12});
  WendNodeIdentity* west = at({-5, 0, 12});
  ASSERT_NE(east, nullptr);
  ASSERT_NE(west, nullptr);
  EXPECT_EQ(east->PreNode.Get(), at({5, 0, 10}));
  EXPECT_EQ(east->NextNode.Get(), at({5, 0, 20}));
  EXPECT_EQ(at({5, 0, 10})->NextNode.Get(), east);
  ASSERT_EQ(east->ZebraCrossNodes.size(), 1u);
  EXPECT_EQ(east->ZebraCrossNodes[0].Get(), west);
  ASSERT_EQ(west->ZebraCrossNodes.size(), 1u);
  EXPECT_EQ(west->ZebraCrossNodes[0].Get(), east);
  EXPECT_EQ(at({5, 0, 4}), nullptr);
  // Ends stay open on a line; the ring closes.
  EXPECT_EQ(at({5, 0, 0})->PreNode.Get(), nullptr);
  EXPECT_EQ(at({5, 0, 20})->NextNode.Get(), nullptr);
  EXPECT_EQ(at({40, 0, 0})->PreNode.Get(), at({40, 0, 10}));
  EXPECT_EQ(at({40, 0, 10})->NextNode.Get(), at({40, 0, 0}));
}

}  // namespace
}  // namespace wh

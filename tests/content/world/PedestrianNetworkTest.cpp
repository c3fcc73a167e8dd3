// The walking network laid along a world's walkways: chains, rings and zebra crossings, and
// the city's network with every crossing linked.
#include <gtest/gtest.h>

#include "ambient/WendNodeIdentity.h"
#include "content/world/PedestrianNetwork.h"
#include "content/world/city/CityMap.h"
#include "content/world/city/CityStreets.h"
#include "content/world/city/CityWorld.h"
#include "platform/core/Engine.h"
#include "platform/packages/pedestrians/PedestrianPlace.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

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

  // A node's marker is in view of a camera that looks at it, and only then.
  engine.GetInput().SetScreenSize(1280, 720);
  GameObject* eye = GameObject::Create("Camera");
  eye->AddComponent<Camera>();
  eye->transform->SetPosition({5, 1, -10});
  EXPECT_TRUE(at({5, 0, 10})->mesh->IsVisible());
  eye->transform->SetEulerAngles({0, 180, 0});
  EXPECT_FALSE(at({5, 0, 10})->mesh->IsVisible());
}

// Every zebra of the shipped city joins two pavements' walking lines straight across its road:
// both ends fit a walkway, and the way across is no longer than the widest road and its two
// half pavements.
TEST(PedestrianNetwork, TheCitysZebrasAllJoinTwoWalkwaysAcrossTheRoad) {
  Engine engine;
  CityMap map = CityMap::LoadContent("city");
  float widest = 0.0f;
  for (const CityRoadShape& shape : map.shapes) widest = std::max(widest, shape.HalfWidth());
  const WorldLayout city = BuildCityWorld(nullptr, WorldOptions{}, std::move(map), nullptr);
  ASSERT_GT(city.crossings.size(), 10u);
  Transform* root = GameObject::Create("Nodes")->transform;
  std::vector<WendNodeIdentity*> nodes =
      BuildPedestrianNetwork(root, city.walkways, city.crossings);
  size_t linked = 0;
  for (WendNodeIdentity* n : nodes) {
    linked += n->ZebraCrossNodes.size();
    for (const Ref<PedestrianNode>& across : n->ZebraCrossNodes) {
      const float d = Vector3::Distance(n->transform->Position(), across->transform->Position());
      EXPECT_LE(d, 2.0f * widest + CityStreets::kPavementWidth + 0.01f);
      EXPECT_NE(n->PreNode.Get(), nullptr) << "a zebra's end lies inside its walkway";
      EXPECT_NE(n->NextNode.Get(), nullptr);
    }
  }
  EXPECT_EQ(linked, 2 * city.crossings.size());
}

}  // namespace
}  // namespace wh

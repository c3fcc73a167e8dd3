// Waypoint groups: the node list made on demand, adding at the end or at an index, every
// waypoint pointing back at its group, and the authoring of child nodes "MyWp0".."MyWpN".
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/packages/waypoints/WaypointsGroup.h"

namespace wh {
namespace {

std::shared_ptr<Waypoint> At(float x, float y, float z) {
  auto wp = std::make_shared<Waypoint>();
  wp->position = {x, y, z};
  return wp;
}

TEST(WaypointsGroup, AddsAtTheEndOrAtAnIndexAndClaimsEveryWaypoint) {
  Engine engine;
  auto* group = GameObject::Create("Path")->AddComponent<WaypointsGroup>();
  group->waypoints.reset();
  auto a = At(1, 0, 0), b = At(2, 0, 0), c = At(3, 0, 0);
  group->AddWaypoint(a, -1);  // makes the list
  group->AddWaypoint(c, -1);
  group->AddWaypoint(b, 1);
  ASSERT_EQ(group->NodeCount(), 3);
  EXPECT_EQ((*group->waypoints)[0], a);
  EXPECT_EQ((*group->waypoints)[1], b);
  EXPECT_EQ((*group->waypoints)[2], c);
  for (const auto& wp : *group->waypoints) EXPECT_EQ(wp->wpGroup, group);

  // Reparenting claims waypoints that another group, or none, held; without it they stay.
  auto stray = At(4, 0, 0);
  group->waypoints->push_back(stray);
  group->GetWaypointChildren(false);
  EXPECT_EQ(stray->wpGroup, nullptr);
  EXPECT_EQ(group->GetWaypointChildren(true).size(), 4u);
  EXPECT_EQ(stray->wpGroup, group);

  auto* empty = GameObject::Create("Empty")->AddComponent<WaypointsGroup>();
  empty->waypoints.reset();
  EXPECT_TRUE(empty->GetWaypointChildren(true).empty());
  EXPECT_TRUE(empty->waypoints.has_value());
}

TEST(WaypointsGroup, AGroupClaimsItsWaypointsWhenItIsCreated) {
  Engine engine;
  GameObject* o = nullptr;
  auto wp = At(0, 0, 0);
  {
    Engine::WakeDeferral building(engine);
    o = GameObject::Create("Path");
    auto* group = o->AddComponent<WaypointsGroup>();
    group->waypoints.emplace().push_back(wp);  // as a scene would set it, before the wake
    EXPECT_EQ(wp->wpGroup, nullptr);
  }
  EXPECT_EQ(wp->wpGroup, o->GetComponent<WaypointsGroup>());
}

TEST(WaypointsGroup, CustomWaypointsReplaceTheChildrenOneNamedNodePerWaypoint) {
  Engine engine;
  GameObject* o = GameObject::Create("Path");
  o->transform->SetPosition({10, 0, 0});
  auto* group = o->AddComponent<WaypointsGroup>();
  GameObject::Create("Old", o->transform);
  group->waypoints.reset();
  group->CreateCustomWapoints();  // no list: nothing changes
  ASSERT_EQ(o->transform->ChildCount(), 1);

  group->AddWaypoint(At(1, 2, 3));
  group->AddWaypoint(At(-4, 5, -6));
  group->CreateCustomWapoints();
  ASSERT_EQ(o->transform->ChildCount(), 2);
  EXPECT_EQ(o->transform->GetChild(0)->gameObject->name, "MyWp0");
  EXPECT_EQ(o->transform->GetChild(1)->gameObject->name, "MyWp1");
  EXPECT_EQ(o->transform->GetChild(1)->Position(), (Vector3{-4, 5, -6}));

  // The children are the nodes now, wherever they are moved.
  group->createCustomWayPoints = true;
  o->transform->GetChild(0)->SetPosition({7, 7, 7});
  EXPECT_EQ(group->NodePosition(0), (Vector3{7, 7, 7}));
  engine.RunFrame();
  EXPECT_EQ(o->transform->ChildCount(), 2);  // the old child is gone for good
}

}  // namespace
}  // namespace wh

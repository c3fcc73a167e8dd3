// The minimap's camera over the player and its route line along the planned path round a wall,
// on a small navigation mesh; and the navigator target handing its position to the navigator.
#include <gtest/gtest.h>

#include <memory>

#include "ambient/MinimapController.h"
#include "ambient/NavigatorTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/packages/navigation/RoadNavigator.h"
#include "platform/packages/roads/RoadNetwork.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

namespace wh {
namespace {

// The box is centred on `at`: the floor, 1 m thick and placed at -0.5, has its top at height 0.
void Slab(const char* name, const Vector3& at, const Vector3& size, NavArea area) {
  GameObject* o = GameObject::Create(name);
  o->transform->SetPosition(at);
  o->AddComponent<BoxCollider>()->SetSize(size);
  o->AddComponent<NavMeshSource>()->area = area;
}

TEST(MinimapController, CameraFollowsThePlayerAndTheLineLeadsRoundTheWallToTheTarget) {
  Engine engine;
  Log::SetConsoleEnabled(false);
  Slab("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, NavArea::Road);
  // The wall spans x from -5 to 5 while the floor reaches 10 either way, leaving a way round both
  // ends.
  Slab("Wall", {0.0f, 1.0f, 0.0f}, {10.0f, 2.0f, 1.0f}, NavArea::NotWalkable);
  engine.RunFrame();
  ASSERT_TRUE(NavMesh::BuildForScene().IsBuilt());

  GameObject* player = GameObject::Create("Bus");
  player->transform->SetPosition({0.0f, 0.0f, -4.0f});
  auto* agent = player->AddComponent<NavMeshAgent>();
  GameObject* target = GameObject::Create("Target");
  // Bus and target face each other across the middle of the wall, so the straight line between
  // them is blocked.
  target->transform->SetPosition({0.0f, 0.0f, 4.0f});
  GameObject* cameraObject = GameObject::Create("Minimap Camera");
  // The camera starts well away from the bus: x and z must come to the bus's, while the height of
  // 30 has to stay.
  cameraObject->transform->SetPosition({50.0f, 30.0f, 50.0f});
  auto* line = GameObject::Create("Route")->AddComponent<LineRenderer>();
  // These two points are stale on purpose; the route has to replace them.
  line->SetPositions({{1, 2, 3}, {4, 5, 6}});

  auto* map = GameObject::Create("Minimap")->AddComponent<MinimapController>();
  map->player = player->transform;
  map->target = target->transform;
  map->lineRenderer = line;
  map->navMeshAgent = agent;
  map->minimapCamera = cameraObject->AddComponent<Camera>();
  engine.RunFrames(30);

  // The agent only plans: the bus stays where its own driving puts it.
  EXPECT_NEAR(Vector3::Distance(player->transform->Position(), {0.0f, 0.0f, -4.0f}), 0.0f, 1e-3f);
  const Vector3 cam = cameraObject->transform->Position();
  EXPECT_NEAR(cam.x, 0.0f, 1e-4f);
  EXPECT_NEAR(cam.y, 30.0f, 1e-4f);
  EXPECT_NEAR(cam.z, -4.0f, 1e-4f);
  // A point per corner: start, round the wall's end, the target.
  ASSERT_GE(line->PositionCount(), 3);
  EXPECT_LT(Vector3::Distance(line->GetPosition(0), {0.0f, 0.0f, -4.0f}), 0.5f);
  EXPECT_LT(Vector3::Distance(line->GetPosition(line->PositionCount() - 1), {0.0f, 0.0f, 4.0f}),
            0.5f);
  bool roundTheEnd = false;
  // The first and last points are the bus and the target, so only the corners between them count.
  // Either end of the wall will do, and 4.9 leaves a little slack before its end at 5.
  for (int i = 1; i + 1 < line->PositionCount(); ++i)
    roundTheEnd |= std::abs(line->GetPosition(i).x) >= 4.9f;
  EXPECT_TRUE(roundTheEnd);

  // Both now stand on the same side of the wall at x = 8, and a single frame must be enough to
  // redraw the line and move the camera.
  player->transform->SetPosition({8.0f, 0.0f, -4.0f});
  target->transform->SetPosition({8.0f, 0.0f, -8.0f});
  engine.RunFrame();
  EXPECT_EQ(line->PositionCount(), 2);  // in plain sight: a straight line
  EXPECT_NEAR(cameraObject->transform->Position().x, 8.0f, 1e-4f);
}

TEST(NavigatorTarget, HandsItsPositionToTheNavigatorEachTimeItIsEnabled) {
  Engine engine;
  Log::SetConsoleEnabled(false);
  GameObject* marker = GameObject::Create("Marker");
  marker->transform->SetPosition({5.0f, 0.0f, 5.0f});
  marker->AddComponent<NavigatorTarget>();
  engine.RunFrame();  // no navigator in the scene: nothing to tell

  auto network = std::make_shared<RoadNetwork>();
  RoadNavigator* navigator = nullptr;
  {
    // Waking is held back until this block ends, so the navigator already has its network when it
    // wakes.
    Engine::WakeDeferral configureFirst(engine);
    navigator = GameObject::Create("Navigator")->AddComponent<RoadNavigator>();
    navigator->network = network;
  }
  engine.RunFrame();
  // The marker was enabled before the navigator existed, and running further frames doesn't hand
  // the position over.
  EXPECT_FALSE(navigator->HasTarget());
  // The marker moves while inactive. Switching it on must deliver the position at once, as no
  // frame runs before the check.
  marker->SetActive(false);
  marker->transform->SetPosition({9.0f, 0.0f, 1.0f});
  marker->SetActive(true);
  ASSERT_TRUE(navigator->HasTarget());
  // The expected 9 is where the marker stands when enabled again; 5 would be its first position.
  EXPECT_NEAR(navigator->Keeper()->Target().x, 9.0f, 1e-4f);
}

}  // namespace
}  // namespace wh

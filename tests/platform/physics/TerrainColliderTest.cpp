// The heightfield ground: rays land on the heights given (at the samples and between them, on
// the same triangles the height reads use), bodies rest on it, and unusable set-ups say so.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/TerrainCollider.h"

namespace wh {
namespace {

using namespace testing_physics;

// A rough grid, wider than deep, away from the origin, so swapped axes or a lost offset show.
std::shared_ptr<TerrainHeights> RoughHeights() {
  auto h = std::make_shared<TerrainHeights>(17, 11, 2.5f);
  Rng rng(9);
  for (float& v : h->heights) v = rng.Range(-3.0f, 8.0f);
  return h;
}

TerrainCollider* MakeTerrain(const std::shared_ptr<TerrainHeights>& heights, const Vector3& at,
                             const char* name = "Terrain") {
  GameObject* ground = GameObject::Create(name);
  ground->transform->SetPosition(at);
  auto* terrain = ground->AddComponent<TerrainCollider>();
  terrain->SetHeights(heights);
  return terrain;
}

TEST(TerrainColliderTest, RaysLandOnTheGivenHeights) {
  Engine engine;
  const Vector3 origin(-10.0f, 1.5f, 4.0f);
  auto heights = RoughHeights();
  TerrainCollider* terrain = MakeTerrain(heights, origin);
  engine.RunFrame();
  auto down = [&](float x, float z, RaycastHit& hit) {
    return Physics::Raycast(origin + Vector3(x, 30.0f, z), Vector3::Down(), hit, 100.0f);
  };
  // Every sample, the inner ones and those on the edges.
  for (int z = 0; z < heights->rows; ++z) {
    for (int x = 0; x < heights->columns; ++x) {
      const float lx =
          std::min(static_cast<float>(x) * heights->cellSize, heights->Width() - 1e-4f);
      const float lz =
          std::min(static_cast<float>(z) * heights->cellSize, heights->Depth() - 1e-4f);
      RaycastHit hit;
      ASSERT_TRUE(down(lx, lz, hit)) << "sample " << x << ", " << z;
      EXPECT_EQ(hit.collider, terrain);
      EXPECT_NEAR(hit.point.y, origin.y + heights->At(x, z), 2e-3f) << "sample " << x << ", " << z;
    }
  }
  // Between samples the ground is the triangles the height reads and the normals describe.
  Rng rng(4);
  for (int i = 0; i < 200; ++i) {
    const float x = rng.Range(0.01f, heights->Width() - 0.01f);
    const float z = rng.Range(0.01f, heights->Depth() - 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(down(x, z, hit));
    EXPECT_NEAR(hit.point.y, origin.y + heights->HeightAt(x, z), 2e-3f) << x << ", " << z;
    EXPECT_NEAR(terrain->SampleHeight(origin + Vector3(x, 0.0f, z)), hit.point.y, 2e-3f);
    const Vector3 n = heights->NormalAt(x, z);
    EXPECT_GT(Vector3::Dot(n, hit.normal), 0.9999f) << x << ", " << z;
  }
  // Off the grid there is no ground.
  RaycastHit hit;
  EXPECT_FALSE(down(-1.0f, 5.0f, hit));
  EXPECT_FALSE(down(5.0f, heights->Depth() + 1.0f, hit));
}

TEST(TerrainColliderTest, BodiesComeToRestOnTheGround) {
  Engine engine;
  // A slope of 1 in 10 along x, under a box that lands on it.
  auto heights = std::make_shared<TerrainHeights>(21, 21, 2.0f);
  for (int z = 0; z < heights->rows; ++z) {
    for (int x = 0; x < heights->columns; ++x) heights->At(x, z) = 0.2f * static_cast<float>(x);
  }
  TerrainCollider* terrain = MakeTerrain(heights, {-20.0f, 0.0f, -20.0f});
  Rigidbody* box = MakeBody("Box", {0.0f, 6.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
  engine.RunFor(4.0);
  const float ground = terrain->SampleHeight(box->position());
  EXPECT_NEAR(box->position().y, ground + 0.5f, 0.1f);
  EXPECT_LT(box->velocity().Magnitude(), 0.05f);
  // A sphere cast finds the slope too, not only rays.
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({5.0f, 10.0f, 5.0f}, 0.5f, Vector3::Down(), hit, 20.0f));
  EXPECT_EQ(hit.collider, terrain);
  EXPECT_NEAR(hit.point.y, terrain->SampleHeight({5.0f, 0.0f, 5.0f}), 0.15f);
}

TEST(TerrainColliderTest, UnusableTerrainsWarnAndCollideWithNothing) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  LogCapture log;
  auto flat = std::make_shared<TerrainHeights>(1, 5, 1.0f);  // one column: no cells
  MakeTerrain(flat, Vector3::Zero(), "Thin");
  Rigidbody* body = MakeBody("Cart", {20.0f, 0.0f, 0.0f}, Vector3::One(), 5.0f);
  body->SetUseGravity(false);
  GameObject* carried = GameObject::Create("Carried", body->transform);
  carried->AddComponent<TerrainCollider>()->SetHeights(RoughHeights());
  engine.RunFrame();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Terrain collider on 'Thin' has no usable heights"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Terrain collider on 'Carried' is part of a body"));
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0.5f, 10.0f, 2.0f}, Vector3::Down(), hit, 50.0f));
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh

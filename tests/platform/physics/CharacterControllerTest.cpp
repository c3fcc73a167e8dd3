// The walking capsule: steps it climbs, walls it does not, slopes, and ground that moves.
#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsTestWorld.h"

namespace wh {
namespace {

using namespace testing_physics;

struct Walk {
  float obstacleHeight;
  bool climbs;
};

class CharacterControllerTest : public ::testing::TestWithParam<Walk> {};

TEST_P(CharacterControllerTest, ClimbsAStepButNotAWall) {
  Engine engine;
  MakeGround();
  const float h = GetParam().obstacleHeight;
  MakeBox("Obstacle", {0.0f, h * 0.5f, 3.0f}, {4.0f, h, 2.0f});
  GameObject* walker = GameObject::Create("Walker");
  walker->transform->SetPosition({0.0f, 0.0f, 0.0f});
  auto* cc = walker->AddComponent<CharacterController>();
  engine.RunFrame();
  for (int i = 0; i < 100; ++i) {
    cc->SimpleMove({0.0f, 0.0f, 1.5f});
    engine.RunFrame();
  }
  const Vector3 p = walker->transform->Position();
  EXPECT_TRUE(cc->isGrounded());
  if (GetParam().climbs) {
    EXPECT_NEAR(p.y, h, 0.05f);
    EXPECT_GT(p.z, 2.2f);
  } else {
    EXPECT_NEAR(p.y, 0.0f, 0.05f);
    EXPECT_LT(p.z, 2.0f - 0.25f);  // stopped by the wall, a radius short of it
    EXPECT_GT(p.z, 1.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, CharacterControllerTest,
                         ::testing::Values(Walk{0.3f, true}, Walk{1.0f, false}));

TEST(CharacterControllerRide, SlidesAlongAWallAndRidesMovingGround) {
  Engine engine;
  MakeGround();
  BoxCollider* wall = MakeBox("Wall", {0.0f, 1.0f, 2.0f}, {10.0f, 2.0f, 0.5f});
  GameObject* walker = GameObject::Create("Walker");
  auto* cc = walker->AddComponent<CharacterController>();
  engine.RunFrame();
  // Diagonally into the wall: the sideways part of the walk goes on along it.
  for (int i = 0; i < 100; ++i) {
    cc->SimpleMove({1.0f, 0.0f, 1.0f});
    engine.RunFrame();
  }
  EXPECT_GT(walker->transform->Position().x, 1.5f);
  EXPECT_LT(walker->transform->Position().z, 1.75f - 0.25f);

  // Standing on a platform that moves carries the walker with it.
  BoxCollider* deck = MakeBox("Deck", {20.0f, 0.25f, 0.0f}, {4.0f, 0.5f, 4.0f});
  walker->transform->SetPosition({20.0f, 0.6f, 0.0f});
  (void)wall;
  for (int i = 0; i < 10; ++i) {
    cc->SimpleMove(Vector3::Zero());
    engine.RunFrame();
  }
  ASSERT_TRUE(cc->isGrounded());
  EXPECT_NEAR(walker->transform->Position().y, 0.5f, 0.05f);
  for (int i = 0; i < 20; ++i) {
    deck->transform->SetPosition(deck->transform->Position() + Vector3{0.0f, 0.0f, 0.05f});
    engine.RunFrame();
    cc->SimpleMove(Vector3::Zero());
  }
  EXPECT_NEAR(walker->transform->Position().z, 1.0f, 0.1f);
}

}  // namespace
}  // namespace wh

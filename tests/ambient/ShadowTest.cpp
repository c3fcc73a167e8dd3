// The follower under a node: the ground's height by a ray (or the parent's when it misses), or
// another node's height, the parent's yaw, and the offset along its own axes.
#include <gtest/gtest.h>

#include "ambient/Shadow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"

namespace wh {
namespace {

struct FollowerScene {
  Engine engine;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* other = GameObject::Create("HeightSource");
  Shadow* shadow = nullptr;

  FollowerScene() {
    Log::SetConsoleEnabled(false);
    // Ground whose top is at y = 1, under x in -10..10 only.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform->SetPosition({0.0f, 0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    other->transform->SetPosition({0.0f, 7.0f, 0.0f});
    GameObject* follower = GameObject::Create("Blob", parent->transform);
    shadow = follower->AddComponent<Shadow>();
    shadow->shadowParent = parent->transform;
    shadow->yPosFollow = other->transform;
    shadow->rayLength = 3.0f;
    shadow->positionOffset = {0.0f, 0.1f, 2.0f};
    engine.RunFrame();
  }
  Vector3 After(const Vector3& parentAt, float yaw) {
    parent->transform->SetPositionAndRotation(parentAt, Quaternion::Euler(0.0f, yaw, 0.0f));
    engine.RunFrame();
    return shadow->transform->Position();
  }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST(Shadow, FollowsTheParentAtTheHeightItIsGiven) {
  struct Case {
    const char* what;
    bool ray;
    Vector3 parentAt;
    float yaw;
    Vector3 expected;
  } cases[] = {
      // Without the ray, the other node's height; the offset turns with the parent's yaw.
      {"other node's height", false, {3.0f, 2.0f, 0.0f}, 0.0f, {3.0f, 7.1f, 2.0f}},
      {"turned a quarter", false, {3.0f, 2.0f, 0.0f}, 90.0f, {5.0f, 7.1f, 0.0f}},
      // On the ground: its top plus the lift above it.
      {"ray hits", true, {3.0f, 2.5f, 0.0f}, 0.0f, {3.0f, 1.0f + 0.5f + 0.1f, 2.0f}},
      // Off the edge of the ground, and too high above it: the parent's height stays.
      {"ray misses off the edge", true, {15.0f, 2.5f, 0.0f}, 0.0f, {15.0f, 2.6f, 2.0f}},
      {"ray too short", true, {3.0f, 9.0f, 0.0f}, 0.0f, {3.0f, 9.1f, 2.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FollowerScene s;
    s.shadow->_useRayCastYPos = c.ray;
    ExpectNear(s.After(c.parentAt, c.yaw), c.expected);
    EXPECT_EQ(s.shadow->transform->Parent(), nullptr);
  }
}

TEST(Shadow, KeepsItsOwnTurnWhenToldNotToFollowIt) {
  FollowerScene s;
  s.shadow->_dontFollowRotatoion = true;
  ExpectNear(s.After({0.0f, 2.0f, 0.0f}, 90.0f), {0.0f, 7.1f, 2.0f});
  EXPECT_NEAR(s.shadow->transform->EulerAngles().y, 0.0f, 1e-3f);
  // A later height source is picked up.
  s.shadow->SetYPOsFollow(s.parent->transform);
  ExpectNear(s.After({0.0f, 4.0f, 0.0f}, 0.0f), {0.0f, 4.1f, 2.0f});
}

}  // namespace
}  // namespace wh

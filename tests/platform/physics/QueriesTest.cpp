// Ray, sphere and box casts and overlaps: closest hits, layer masks, the ignore-raycast layer,
// triggers, and looking past one body.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/SphereCollider.h"

namespace wh {
namespace {

using namespace testing_physics;

class QueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    near_ = MakeBox("Near", {0.0f, 0.0f, 5.0f}, Vector3::One(), 8);
    far_ = MakeBox("Far", {0.0f, 0.0f, 10.0f}, Vector3::One(), 9);
    ignored_ = MakeBox("Ignored", {0.0f, 0.0f, 3.0f}, Vector3::One(), Layers::kIgnoreRaycast);
    trigger_ = MakeBox("Trigger", {0.0f, 0.0f, 2.0f}, Vector3::One(), 8);
    trigger_->SetIsTrigger(true);
    engine.RunFrame();
  }
  Engine engine;
  BoxCollider* near_ = nullptr;
  BoxCollider* far_ = nullptr;
  BoxCollider* ignored_ = nullptr;
  BoxCollider* trigger_ = nullptr;
};

TEST_F(QueriesTest, RaycastFindsTheClosestHitWithinMaskAndRange) {
  RaycastHit hit;
  const uint32_t layer8 = 1u << 8, layer9 = 1u << 9;
  struct Case {
    uint32_t mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    Collider* expected;
    float distance;
  };
  const Case cases[] = {
      {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 100.0f, near_, 4.5f},
      {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, 100.0f, trigger_, 1.5f},
      {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, 100.0f, trigger_, 1.5f},
      {layer9, QueryTriggerInteraction::Collide, 100.0f, far_, 9.5f},
      // Layer 2 is never reported, even when the mask asks for it.
      {Physics::kAllLayers, QueryTriggerInteraction::Ignore, 100.0f, near_, 4.5f},
      {layer8, QueryTriggerInteraction::Ignore, 4.0f, nullptr, 0.0f},
      {0u, QueryTriggerInteraction::Collide, 100.0f, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " range " << c.maxDistance);
    hit = RaycastHit{};
    const bool found = Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, c.maxDistance,
                                        c.mask, c.triggers);
    EXPECT_EQ(found, c.expected != nullptr);
    EXPECT_EQ(hit.collider, c.expected);
    if (c.expected) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
      EXPECT_EQ(hit.normal, Vector3(0.0f, 0.0f, -1.0f));
      EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    }
  }
  Physics::SetQueriesHitTriggers(false);
  EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
  EXPECT_EQ(hit.collider, near_);
}

TEST_F(QueriesTest, SphereAndBoxCastsStopAtTheFirstSurface) {
  RaycastHit hit;
  // A sphere of radius 0.5 passing 0.8 m beside the boxes' centre line still touches them.
  ASSERT_TRUE(Physics::SphereCast({0.8f, 0.0f, 0.0f}, 0.5f, {0.0f, 0.0f, 1.0f}, hit, 100.0f,
                                  Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, near_);
  EXPECT_GT(hit.distance, 3.5f);
  EXPECT_LT(hit.distance, 4.5f);
  ASSERT_TRUE(Physics::BoxCast({0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f}, {0.0f, 0.0f, 1.0f}, hit,
                               Quaternion::Identity(), 100.0f, 1u << 9,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, far_);
  EXPECT_NEAR(hit.distance, 9.25f, 0.02f);
  // The ignore-raycast box sits exactly on this sphere's path.
  EXPECT_FALSE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, 0.3f, {0.0f, 0.0f, 1.0f}, hit, 3.5f,
                                   Physics::kAllLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(QueriesTest, OverlapsReportEachColliderOnceByMask) {
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.0f, 4.0f}, 1.6f, found), 2);
  EXPECT_EQ(found, (std::vector<Collider*>{near_, trigger_}));
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.0f, 4.0f}, 1.6f, found, Physics::kAllLayers,
                                           QueryTriggerInteraction::Ignore),
            1);
  EXPECT_EQ(found.front(), near_);
  EXPECT_EQ(Physics::OverlapBox({0.0f, 0.0f, 7.5f}, {0.5f, 0.5f, 3.0f}).size(), 2u);
  EXPECT_EQ(
      Physics::OverlapBox({0.0f, 0.0f, 7.5f}, {0.5f, 0.5f, 3.0f}, Quaternion::Identity(), 1u << 9)
          .size(),
      1u);
  EXPECT_TRUE(Physics::OverlapSphere({0.0f, 10.0f, 0.0f}, 1.0f).empty());
}

TEST_F(QueriesTest, DisabledOrMovedCollidersAreFoundWhereTheyAre) {
  RaycastHit hit;
  near_->SetEnabled(false);
  EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f,
                               1u << 8 | 1u << 9, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, far_);
  far_->gameObject->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f,
                                1u << 8 | 1u << 9, QueryTriggerInteraction::Ignore));
  near_->SetEnabled(true);
  near_->transform->SetPosition({0.0f, 0.0f, 20.0f});
  engine.RunFrames(2);
  EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f, 1u << 8,
                               QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

// The step looks only at the statics whose transforms moved: moved themselves, with their
// parent, or moved and then removed before the step, they must be where the game put them.
TEST_F(QueriesTest, StaticsAreFoundWhereverTheGameMovesThem) {
  GameObject* block = GameObject::Create("Block");
  BoxCollider* kerb = MakeBox("Kerb", {0.0f, 0.0f, 30.0f}, Vector3::One());
  kerb->transform->SetParent(block->transform);
  BoxCollider* post = MakeBox("Post", {2.0f, 0.0f, 30.0f}, Vector3::One());
  auto* second = post->gameObject->AddComponent<BoxCollider>();
  second->SetCenter({0.0f, 0.0f, 1.0f});
  engine.RunFrame();
  wh::Destroy(post);  // the post's other collider must still follow it
  engine.RunFrame();
  block->transform->SetPosition({0.0f, 0.0f, -10.0f});  // takes the kerb to z = 20
  second->transform->SetPosition({2.0f, 0.0f, 20.0f});
  BoxCollider* doomed = MakeBox("Doomed", {4.0f, 0.0f, 30.0f}, Vector3::One());
  engine.RunFrame();
  doomed->transform->SetPosition({4.0f, 0.0f, 20.0f});
  wh::Destroy(doomed->gameObject);
  engine.RunFrames(2);
  RaycastHit hit;
  for (float x : {0.0f, 2.0f}) {
    SCOPED_TRACE(x);
    ASSERT_TRUE(Physics::Raycast({x, 0.0f, 12.0f}, Vector3::Forward(), hit, 100.0f));
    EXPECT_NEAR(hit.point.z, x == 0.0f ? 19.5f : 20.5f, 1e-3f);
    EXPECT_EQ(hit.collider, x == 0.0f ? kerb : second);
  }
  EXPECT_FALSE(Physics::Raycast({4.0f, 0.0f, 12.0f}, Vector3::Forward(), hit, 100.0f));
}

// A body with two solid colliders on one child and a trigger, straddling the queries' path:
// given as the body to skip, every query looks past all three and finds what lies beyond.
TEST_F(QueriesTest, QueriesLookPastTheSkippedBodyAndOnlyThatBody) {
  Rigidbody* body = MakeBody("Vehicle", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 1000.0f);
  body->SetIsKinematic(true);
  GameObject* skirt = GameObject::Create("Skirt", body->transform);
  skirt->transform->SetLocalPosition({0.0f, 0.0f, -1.5f});
  skirt->AddComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 1.0f});
  skirt->AddComponent<BoxCollider>()->SetCenter({0.0f, 0.0f, -0.5f});
  auto* volume = GameObject::Create("Volume", body->transform)->AddComponent<BoxCollider>();
  volume->transform->SetLocalPosition({0.0f, 0.0f, -2.5f});
  volume->SetIsTrigger(true);
  BoxCollider* beyond = MakeBox("Beyond", {0.0f, 0.0f, -10.0f}, Vector3::One());
  const Rigidbody* other = MakeBody("Other", {0.0f, 20.0f, 0.0f}, Vector3::One(), 1.0f);
  engine.RunFrame();

  // Backwards, away from the fixture's boxes.
  const Vector3 origin(0.0f, 0.0f, 0.0f), forward(0.0f, 0.0f, -1.0f);
  const uint32_t mask = Physics::kDefaultRaycastLayers;
  const auto collide = QueryTriggerInteraction::Collide;
  struct Case {
    const char* query;
    const Rigidbody* skip;
    bool reachesBeyond;  // the first hit is the box beyond, not the vehicle
  };
  const Case cases[] = {{"ray", body, true},   {"sphere", body, true},     {"box", body, true},
                        {"ray", other, false}, {"sphere", nullptr, false}, {"box", other, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.query << (c.skip == body ? " skipping it" : ""));
    RaycastHit hit;
    const std::string q = c.query;
    bool found;
    if (q == "ray") {
      found = Physics::Raycast(origin, forward, hit, 100.0f, mask, collide, c.skip);
    } else if (q == "sphere") {
      found = Physics::SphereCast(origin, 0.2f, forward, hit, 100.0f, mask, collide, c.skip);
    } else {
      found = Physics::BoxCast(origin, {0.2f, 0.2f, 0.2f}, forward, hit, Quaternion::Identity(),
                               100.0f, mask, collide, c.skip);
    }
    ASSERT_TRUE(found);
    if (c.reachesBeyond) {
      EXPECT_EQ(hit.collider, beyond);
    } else {
      EXPECT_EQ(hit.collider->attachedRigidbody(), body);
    }
  }
  std::vector<Collider*> around;
  // Both skirt colliders and the volume, clear of the body's own box.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.0f, -2.0f}, 0.8f, around, mask, collide), 3);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.0f, -2.0f}, 0.8f, around, mask, collide, body),
            0);
  EXPECT_EQ(Physics::OverlapBox({0.0f, 0.0f, -6.0f}, {1.0f, 1.0f, 4.0f}, Quaternion::Identity(),
                                mask, collide, body),
            (std::vector<Collider*>{beyond}));
}

// A wheel resting on a box reads the ray's normal as the ground's slope, so it must be the
// face's normal itself, not Bullet's approximation of it; edges keep their own normal.
TEST_F(QueriesTest, RaysReportABoxFacesOwnNormal) {
  BoxCollider* box = MakeBox("Tilted", {0.0f, 0.0f, -20.0f}, {4.0f, 1.0f, 4.0f});
  box->transform->SetRotation(Quaternion::Euler(10.0f, 30.0f, 0.0f));
  Rigidbody* body = MakeBody("Crate", {10.0f, 0.0f, -20.0f}, {4.0f, 1.0f, 4.0f}, 1.0f);
  body->SetUseGravity(false);
  body->SetCenterOfMass({0.0f, 0.3f, 0.0f});  // a compound around its one collider
  body->transform->SetRotation(Quaternion::Euler(-5.0f, 70.0f, 3.0f));
  engine.RunFrame();
  for (Transform* t : {box->transform, body->transform}) {
    SCOPED_TRACE(t->gameObject->name);
    for (float x : {-1.3f, 0.2f, 1.1f}) {
      RaycastHit hit;
      const Vector3 from = t->Position() + Vector3(x, 5.0f, 0.4f);
      ASSERT_TRUE(Physics::Raycast(from, Vector3::Down(), hit, 10.0f));
      ASSERT_EQ(hit.collider->transform, t);
      const Vector3 up = t->Up();
      EXPECT_NEAR(hit.normal.x, up.x, 1e-6f);
      EXPECT_NEAR(hit.normal.y, up.y, 1e-6f);
      EXPECT_NEAR(hit.normal.z, up.z, 1e-6f);
    }
  }
}

TEST(TriangleMeshTest, RaysHitAStaticTriangleMeshExactly) {
  Engine engine;
  // A 2 km square road of two triangles: large grounds stay exact as meshes.
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-1000.0f, 0.0f, -1000.0f},
                    {1000.0f, 0.0f, -1000.0f},
                    {1000.0f, 0.0f, 1000.0f},
                    {-1000.0f, 0.0f, 1000.0f}};
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  GameObject* road = GameObject::Create("Road");
  auto* collider = road->AddComponent<MeshCollider>();
  collider->SetSharedMesh(mesh);
  engine.RunFrame();
  RaycastHit hit;
  for (float x : {-900.0f, -3.3f, 0.0f, 417.0f, 999.0f}) {
    ASSERT_TRUE(Physics::Raycast({x, 1.0f, x * 0.5f}, Vector3::Down(), hit, 2.0f));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_EQ(hit.collider, collider);
  }
  // Bad triangle data is refused with a message, and the collider stays out of the world.
  auto bad = std::make_shared<CollisionMesh>(*mesh);
  bad->triangles.push_back(7);
  bad->triangles.push_back(0);
  bad->triangles.push_back(1);
  LogCapture log;
  collider->SetSharedMesh(bad);
  EXPECT_TRUE(log.Contains("triangle index 7"));
  EXPECT_FALSE(Physics::Raycast({0.0f, 1.0f, 0.0f}, Vector3::Down(), hit, 2.0f));
}

}  // namespace
}  // namespace wh

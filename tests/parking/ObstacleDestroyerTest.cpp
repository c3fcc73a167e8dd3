// Knocking props over: the bus driving through a destructible prop leaves a loose copy in its
// place, a prop without a mesh collider stays, and the prop comes back only at the first
// 4-second check that finds the bus more than 20 m away.
#include <gtest/gtest.h>

#include "parking/CollisionChecker.h"
#include "parking/DestroyObstacle.h"
#include "parking/ObstacleDestroyer.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

// Builds a cube from eight corners, with bit 0 of the index choosing the sign of x, bit 1 of y and
// bit 2 of z: corner 5 is (half, -half, half). The twelve triangles, two to a face, name corners
// by these indices, so the two orders must change together.
std::shared_ptr<const CollisionMesh> CubeMesh(float half) {
  auto mesh = std::make_shared<CollisionMesh>();
  for (int i = 0; i < 8; ++i) {
    mesh->vertices.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
  }
  mesh->triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  return mesh;
}

class ObstacleDestroyerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainMenuManager::SelectedMode = UiModeSelection::Modes::CityFreeDrive;
    Engine::WakeDeferral building(engine);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    bus = GameObject::Create("Bus");
    // The ground's top is at y = 0 and the bus's underside at 1.6 - 1.5 = 0.1, so with gravity off
    // the bus glides along without touching the ground.
    bus->transform->SetPosition({0, 1.6f, -20});
    bus->AddComponent<BoxCollider>()->SetSize({2.5f, 3, 12});
    body = bus->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(10000);
    bus->AddComponent<ObstacleDestroyer>();
    bus->AddComponent<CollisionChecker>();
    street = GameObject::Create("Street");
  }
  void TearDown() override { MainMenuManager::SelectedMode = savedMode; }

  // The colliders a prop carries: an enabled mesh collider, a switched-off one beside a box, or a
  // box alone. They are triggers, so a prop does not slow the bus.
  enum class Shape { MeshOnly, DisabledMeshAndBox, BoxOnly };
  GameObject* Prop(const char* name, Shape shape, float x = 0.0f) {
    Engine::WakeDeferral building(engine);
    GameObject* prop = GameObject::Create(name, street->transform);
    prop->tag = CollisionChecker::kDestructableTag;
    prop->transform->SetPositionAndRotation({x, 1.5f, 0}, Quaternion::Euler(0, 30, 0));
    // Uneven, so a copy that lost the prop's scale would show in the LocalScale check.
    prop->transform->SetLocalScale({1, 2, 1});
    prop->AddComponent<MeshFilter>()->mesh = look;
    prop->AddComponent<MeshRenderer>()->SetSharedMaterial(paint);
    if (shape != Shape::BoxOnly) {
      auto* mesh = prop->AddComponent<MeshCollider>();
      mesh->SetSharedMesh(CubeMesh(0.25f));
      mesh->SetIsTrigger(true);
      mesh->SetEnabled(shape == Shape::MeshOnly);
    }
    if (shape != Shape::MeshOnly) {
      auto* box = prop->AddComponent<BoxCollider>();
      box->SetSize({0.5f, 0.6f, 0.4f});
      box->SetCenter({0, 0.1f, 0});
      box->SetIsTrigger(true);
    }
    return prop;
  }
  // Finds the loose copy by its name under the street, so props in one test need different names;
  // null means that there is none.
  GameObject* CopyOf(GameObject* prop) const {
    Transform* copy = street->transform->Find(prop->name + "Spawned");
    return copy ? copy->gameObject : nullptr;
  }
  // At 10 m/s for 2.5 s the bus goes from z = -20 to about 5. Its nose, 6 m ahead of its centre,
  // reaches a prop at z = 0 after about 1.4 s, so the run ends well before the copy's first check
  // 4 s later and the copy can still be examined.
  void DriveThrough() {
    body->SetVelocity({0, 0, 10});
    engine.RunFor(2.5);
    body->SetVelocity(Vector3::Zero());
    ASSERT_GT(bus->transform->Position().z, 0.0f);
  }

  // Read when the fixture is constructed, before SetUp overwrites the static mode, so TearDown can
  // put it back for the tests that follow.
  UiModeSelection::Modes savedMode = MainMenuManager::SelectedMode;
  Engine engine;
  GameObject* bus = nullptr;
  Rigidbody* body = nullptr;
  GameObject* street = nullptr;
  std::shared_ptr<Mesh> look = MeshBuilder::Box({0.5f, 0.5f, 0.5f});
  std::shared_ptr<Material> paint = std::make_shared<Material>();
};

TEST_F(ObstacleDestroyerTest, ThePropHidesAndALooseCopyTakesItsPlace) {
  GameObject* bench = Prop("Bench", Shape::MeshOnly);
  DriveThrough();
  EXPECT_FALSE(bench->ActiveSelf());
  GameObject* copy = CopyOf(bench);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->layer, engine.GetLayers().NameToLayer("AvoidCamCol"));
  EXPECT_EQ(copy->transform->LocalScale(), Vector3(1, 2, 1));
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, look);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->SharedMaterial(), paint);
  auto* collider = copy->GetComponent<MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->convex());
  // The prop's collider is a trigger; the copy's has to be solid, or it would fall through the
  // ground.
  EXPECT_FALSE(collider->isTrigger());
  EXPECT_EQ(collider->sharedMesh(), bench->GetComponent<MeshCollider>()->sharedMesh());
  auto* loose = copy->GetComponent<Rigidbody>();
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(loose->useGravity());
  EXPECT_EQ(loose->interpolation(), RigidbodyInterpolation::Interpolate);
  auto* restore = copy->GetComponent<DestroyObstacle>();
  ASSERT_NE(restore, nullptr);
  EXPECT_EQ(restore->TimeToDestroy, 4.0f);
  EXPECT_EQ(restore->OrgObjectToEnable.Get(), bench);
  EXPECT_EQ(restore->activePlayer.Get(), bus);
  // It is loose: it falls onto the street instead of hanging where the prop stood.
  EXPECT_LT(copy->transform->Position().y, 1.0f);
}

// The bus stays at z = -20 and the destroyer is called directly, so the props, 3 m apart, are
// judged one by one by their colliders.
TEST_F(ObstacleDestroyerTest, ThePropsColliderDecidesWhetherAndHowItIsKnocked) {
  GameObject* meshOnly = Prop("Bin", Shape::MeshOnly, -3.0f);
  GameObject* meshOff = Prop("Cone", Shape::DisabledMeshAndBox, 0.0f);
  GameObject* boxOnly = Prop("Sign", Shape::BoxOnly, 3.0f);
  auto* destroyer = bus->GetComponent<ObstacleDestroyer>();
  EXPECT_NE(destroyer->DestroyObstacle(meshOnly->GetComponent<Collider>()), nullptr);
  // A switched-off mesh collider: the copy takes the prop's box.
  GameObject* boxed = destroyer->DestroyObstacle(meshOff->GetComponent<BoxCollider>());
  ASSERT_NE(boxed, nullptr);
  EXPECT_EQ(boxed->GetComponent<MeshCollider>(), nullptr);
  auto* box = boxed->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size(), Vector3(0.5f, 0.6f, 0.4f));
  EXPECT_EQ(box->center(), Vector3(0, 0.1f, 0));
  // No mesh collider: not knocked over.
  EXPECT_EQ(destroyer->DestroyObstacle(boxOnly->GetComponent<BoxCollider>()), nullptr);
  EXPECT_TRUE(boxOnly->ActiveSelf());
  EXPECT_EQ(CopyOf(boxOnly), nullptr);
}

TEST_F(ObstacleDestroyerTest, ThePropComesBackAtTheFirstCheckThatFindsTheBusGone) {
  GameObject* bench = Prop("Bench", Shape::MeshOnly);
  // The bus stands 5 m from the prop when it is knocked and through the first check at 4 s.
  bus->transform->SetPosition({0, 1.6f, 5});
  engine.RunFrame();
  // The copy's clock starts here: the runs below end at 3.9, 4.1, 7.7 and 8.1 s, on either side of
  // the checks at 4 and 8 s.
  bus->GetComponent<ObstacleDestroyer>()->DestroyObstacle(bench->GetComponent<Collider>());
  engine.RunFor(3.9);
  EXPECT_FALSE(bench->ActiveSelf());
  engine.RunFor(0.2);
  EXPECT_FALSE(bench->ActiveSelf());
  // Leaving between two checks: the prop waits for the next one, at 8 s.
  bus->transform->SetPosition({0, 1.6f, 60});
  engine.RunFor(3.6);
  EXPECT_FALSE(bench->ActiveSelf());
  ASSERT_NE(CopyOf(bench), nullptr);
  engine.RunFor(0.4);
  EXPECT_TRUE(bench->ActiveSelf());
  EXPECT_EQ(CopyOf(bench), nullptr);
}

TEST(DestroyObstacleTest, ExactlyTwentyMetresAwayIsNotAwayAndAMissingBusKeepsTheCopy) {
  Engine engine;
  GameObject* prop = GameObject::Create("Prop");
  prop->SetActive(false);
  GameObject* bus = GameObject::Create("Bus");
  // Makes a bare restorer at the origin without a mesh or a body, so nothing moves it and its
  // distance to the bus is exact.
  auto copy = [&] {
    auto* restore = GameObject::Create("PropSpawned")->AddComponent<DestroyObstacle>();
    restore->TimeToDestroy = 4.0f;
    restore->OrgObjectToEnable = prop;
    restore->activePlayer = bus;
    return restore;
  };
  DestroyObstacle* atTwenty = copy();
  // Exactly 20 m from the copy at the origin; the comparison is strict, so this is still too near.
  bus->transform->SetPosition({0, 0, 20});
  engine.RunFor(4.1);
  EXPECT_FALSE(prop->ActiveSelf());
  // About 0.1 s has passed since the check at 4 s; without the restart this would read about 4.1.
  EXPECT_LT(atTwenty->timeSpent, 1.0f);  // the check ran and started over
  wh::Destroy(bus);
  // Long enough for the next check, at about 8 s, to meet the missing bus; the prop has to stay
  // hidden.
  engine.RunFor(4.1);
  EXPECT_FALSE(prop->ActiveSelf());
}

}  // namespace
}  // namespace wh

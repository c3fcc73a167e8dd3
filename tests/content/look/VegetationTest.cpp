// Planted trees: seeds repeat shapes exactly and shapes share their meshes, trees stop rays and
// buses at the trunk, bushes let both through.
#include <gtest/gtest.h>

#include <set>

#include "content/look/Vegetation.h"
#include "content/vehicles/BusPrefabs.h"
#include "content/vehicles/VehicleTestTrackScene.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LodMesh.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

const Mesh* CrownMesh(GameObject* tree) {
  return tree->transform->Find("Crown")->gameObject->GetComponent<MeshFilter>()->mesh.get();
}

TEST(VegetationTest, EqualSeedsGiveEqualTreesAndShapesShareTheirMeshes) {
  Engine engine;
  for (TreeKind kind : {TreeKind::Broadleaf, TreeKind::Conifer, TreeKind::Bush}) {
    SCOPED_TRACE(static_cast<int>(kind));
    GameObject* a = Vegetation::PlantTree(nullptr, {5.0f, 1.0f, 2.0f}, 77, kind);
    GameObject* b = Vegetation::PlantTree(nullptr, {5.0f, 1.0f, 2.0f}, 77, kind);
    EXPECT_EQ(CrownMesh(a), CrownMesh(b));
    EXPECT_EQ(a->transform->Rotation(), b->transform->Rotation());
    EXPECT_EQ(a->transform->LocalScale(), b->transform->LocalScale());
    EXPECT_EQ(a->transform->Position(), Vector3(5.0f, 1.0f, 2.0f));
    // Far away each part draws a stand-in of fewer triangles.
    auto* lod = a->transform->Find("Crown")->gameObject->GetComponent<LodMesh>();
    ASSERT_NE(lod, nullptr);
    ASSERT_NE(lod->far, nullptr);
    EXPECT_LT(lod->far->Triangles().size(), CrownMesh(a)->Triangles().size());
    // Many seeds fall on the few shapes, each shape one mesh.
    std::set<const Mesh*> crowns;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      crowns.insert(CrownMesh(Vegetation::PlantTree(nullptr, Vector3::Zero(), seed, kind)));
    }
    EXPECT_EQ(crowns.size(), static_cast<size_t>(Vegetation::kShapesPerKind));
  }
}

TEST(VegetationTest, TrunksStopRaysAndBushesDoNot) {
  Engine engine;
  GameObject* tree = Vegetation::PlantTree(nullptr, {0.0f, 0.0f, 10.0f}, 3, TreeKind::Broadleaf);
  GameObject* pine = Vegetation::PlantTree(nullptr, {10.0f, 0.0f, 10.0f}, 3, TreeKind::Conifer);
  GameObject* bush = Vegetation::PlantTree(nullptr, {-10.0f, 0.0f, 10.0f}, 3, TreeKind::Bush);
  EXPECT_EQ(bush->GetComponentInChildren<Collider>(), nullptr);
  engine.RunFrame();
  struct Case {
    float x;
    GameObject* expected;
  };
  for (const Case& c : {Case{0.0f, tree}, Case{10.0f, pine}, Case{-10.0f, nullptr}}) {
    RaycastHit hit;
    const bool found = Physics::Raycast({c.x, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 50.0f);
    ASSERT_EQ(found, c.expected != nullptr) << "at x " << c.x;
    if (!c.expected) continue;
    EXPECT_EQ(hit.collider->gameObject, c.expected);
    EXPECT_GT(hit.distance, 9.3f);
    EXPECT_LT(hit.distance, 9.9f);
    // The crown is leaves, not wood: a ray through it above the trunk passes.
    const float above = c.expected->GetComponent<CapsuleCollider>()->bounds().Max().y + 0.5f;
    EXPECT_FALSE(Physics::Raycast({c.x, above, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 50.0f));
  }
}

TEST(VegetationTest, ABusDrivenAtATreeStopsAgainstItsTrunk) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  BuildFlatGround(-100.0f, 100.0f, -100.0f, 100.0f);
  Vegetation::PlantTree(nullptr, {0.0f, 0.0f, 30.0f}, 5, TreeKind::Broadleaf);
  GameObject* bus =
      engine.Instantiate(BusPrefab("CityBus"), Vector3::Zero(), Quaternion::Identity());
  bus->GetComponent<Torv_CarControllerV3>()->throttleInput = 1.0f;
  engine.RunFor(10.0);
  // It got there (the bus's nose is some 6 m ahead of its middle) and no further.
  const float z = bus->GetComponent<Rigidbody>()->position().z;
  EXPECT_GT(z, 15.0f);
  EXPECT_LT(z, 30.0f);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh

// Merging static meshes into chunks: every triangle survives, in the same place, one chunk per
// material, layer and cell; see-through and dynamic meshes stay as they were; chunks keep
// their layer, so per-layer draw distances still drop the far ones.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LodMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatch.h"

namespace wh {
namespace {

// Surface area of the mesh's triangles moved by `m`: wrong indices or transforms change it.
float Area(const Mesh& mesh, const Matrix4x4& m) {
  float area = 0.0f;
  const auto& t = mesh.Triangles();
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = m.MultiplyPoint3x4(mesh.Vertices()[t[i]]),
                  b = m.MultiplyPoint3x4(mesh.Vertices()[t[i + 1]]),
                  c = m.MultiplyPoint3x4(mesh.Vertices()[t[i + 2]]);
    area += 0.5f * Vector3::Cross(b - a, c - a).Magnitude();
  }
  return area;
}

class StaticBatchTest : public ::testing::Test {
 protected:
  MeshRenderer* Add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m,
                    const Vector3& position, int layer = 0) {
    GameObject* o = GameObject::Create("Piece", root->transform);
    o->layer = layer;
    o->transform->SetPosition(position);
    o->transform->SetLocalScale(Vector3(1.0f, 2.0f, 1.0f));
    o->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    return r;
  }
  std::vector<MeshRenderer*> Chunks() const {
    std::vector<MeshRenderer*> all, chunks;
    root->GetComponentsInChildren<MeshRenderer>(all);
    for (MeshRenderer* r : all)
      if (r->gameObject->name == "StaticChunk") chunks.push_back(r);
    return chunks;
  }

  Engine engine;
  GameObject* root = GameObject::Create("City");
  std::shared_ptr<Mesh> box = MeshBuilder::Box(Vector3(2.0f, 2.0f, 2.0f));
  std::shared_ptr<Mesh> ball = MeshBuilder::Sphere(1.0f, 8, 6);
  std::shared_ptr<Material> brick = std::make_shared<Material>(Color::Red(), "Brick");
  std::shared_ptr<Material> stone = std::make_shared<Material>(Color::White(), "Stone");
};

TEST_F(StaticBatchTest, KeepsEveryTriangleOneChunkPerMaterialAndCell) {
  root->transform->SetPosition(Vector3(5.0f, 0.0f, 0.0f));
  std::vector<MeshRenderer*> pieces;
  size_t triangles = 0;
  float area = 0.0f;
  for (int i = 0; i < 6; ++i) {
    // Two cells along x (80 m each), two materials, two meshes.
    const Vector3 at(static_cast<float>(i % 2) * 100.0f + 10.0f, 0.0f, static_cast<float>(i));
    pieces.push_back(Add(i < 4 ? box : ball, i % 3 == 0 ? stone : brick, at));
    triangles += (i < 4 ? box : ball)->Triangles().size() / 3;
    area += Area(*pieces.back()->GetMesh(), pieces.back()->transform->LocalToWorldMatrix());
  }
  const StaticBatch::Result result = StaticBatch::Combine(*root);
  EXPECT_EQ(result.objectsMerged, 6);
  EXPECT_EQ(result.trianglesBefore, triangles);
  EXPECT_EQ(result.trianglesAfter, triangles);
  // Cells x 0 and 1; stone takes pieces 0 (cell 0) and 3 (cell 1), brick the other four.
  EXPECT_EQ(result.chunks, 4);
  for (MeshRenderer* p : pieces) EXPECT_FALSE(p->IsEnabled());

  const std::vector<MeshRenderer*> chunks = Chunks();
  ASSERT_EQ(chunks.size(), 4u);
  size_t drawn = 0;
  float drawnArea = 0.0f;
  Bounds all = chunks[0]->WorldBounds();
  for (MeshRenderer* c : chunks) {
    drawn += c->GetMesh()->Triangles().size() / 3;
    drawnArea += Area(*c->GetMesh(), c->transform->LocalToWorldMatrix());
    all.Encapsulate(c->WorldBounds());
  }
  EXPECT_EQ(drawn, triangles);
  EXPECT_NEAR(drawnArea, area, area * 1e-4f);
  // The scaled 2 m boxes and balls stand 4 m tall where they stood, the root's offset kept.
  EXPECT_NEAR(all.Min().x, 9.0f, 1e-3f);
  EXPECT_NEAR(all.Max().x, 111.0f, 1e-3f);
  EXPECT_NEAR(all.Max().y, 2.0f, 1e-3f);
  EXPECT_NEAR(all.Min().y, -2.0f, 1e-3f);
}

TEST_F(StaticBatchTest, FarStandInIsEachObjectsBoxBeyondTheLodDistance) {
  Add(ball, brick, Vector3(10.0f, 0.0f, 0.0f));
  MeshRenderer* tilted = Add(ball, brick, Vector3(20.0f, 0.0f, 0.0f));
  tilted->transform->SetLocalEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
  StaticBatch::Combine(*root, 80.0f, 150.0f);
  ASSERT_EQ(Chunks().size(), 1u);
  MeshRenderer* chunk = Chunks()[0];
  const auto* lod = chunk->gameObject->GetComponent<LodMesh>();
  ASSERT_NE(lod, nullptr);
  ASSERT_NE(lod->far, nullptr);
  EXPECT_EQ(lod->far->Triangles().size() / 3, 2u * 12u);
  // Each ball's box is 2 x 4 x 2 m (the y scale of 2), the second turned by 45 degrees.
  const Matrix4x4 identity = Matrix4x4::Identity();
  EXPECT_NEAR(Area(*lod->far, identity), 2.0f * (2 * 8.0f + 2 * 8.0f + 2 * 4.0f), 1e-2f);
  EXPECT_NEAR(lod->far->GetBounds().Max().x, 20.0f + std::sqrt(2.0f), 1e-3f);

  const std::shared_ptr<Mesh>& near = chunk->gameObject->GetComponent<MeshFilter>()->mesh;
  EXPECT_EQ(lod->Pick(near, 149.0f * 149.0f).get(), near.get());
  EXPECT_EQ(lod->Pick(near, 151.0f * 151.0f).get(), lod->far.get());
  LodMesh none;
  EXPECT_EQ(none.Pick(near, 1e9f).get(), near.get());
}

// A group batched finely with stand-ins first, then everything coarsely: the fine chunks stay
// as they are, so far objects of that group still draw as boxes.
TEST_F(StaticBatchTest, ChunksWithStandInsStayOutOfALaterCoarserBatch) {
  GameObject* posts = GameObject::Create("Posts", root->transform);
  for (float x : {10.0f, 110.0f})
    Add(ball, brick, Vector3(x, 0.0f, 0.0f))->transform->SetParent(posts->transform);
  Add(box, brick, Vector3(30.0f, 0.0f, 0.0f));
  const StaticBatch::Result fine = StaticBatch::Combine(*posts, 100.0f, 50.0f);
  const StaticBatch::Result coarse = StaticBatch::Combine(*root, 400.0f);
  EXPECT_EQ(fine.chunks, 2);
  EXPECT_EQ(coarse.objectsMerged, 1);  // the box alone
  int drawnWithStandIn = 0;
  for (MeshRenderer* chunk : Chunks())
    if (chunk->IsActiveAndEnabled() && chunk->gameObject->GetComponent<LodMesh>())
      ++drawnWithStandIn;
  EXPECT_EQ(drawnWithStandIn, 2);
}

TEST_F(StaticBatchTest, LeavesSeeThroughAndDynamicMeshesAlone) {
  auto glass = std::make_shared<Material>(Color(1.0f, 1.0f, 1.0f, 0.3f), "Glass");
  glass->blendMode = Material::BlendMode::Transparent;
  auto moving = MeshBuilder::Box(Vector3::One());
  moving->MarkDynamic();
  MeshRenderer* window = Add(box, glass, Vector3::Zero());
  MeshRenderer* flag = Add(moving, brick, Vector3::Zero());
  Add(box, brick, Vector3::Zero());
  const StaticBatch::Result result = StaticBatch::Combine(*root);
  EXPECT_EQ(result.objectsMerged, 1);
  EXPECT_TRUE(window->IsEnabled());
  EXPECT_TRUE(flag->IsEnabled());
}

TEST_F(StaticBatchTest, ChunksKeepTheirLayersDrawDistance) {
  GameObject* eye = GameObject::Create("Camera");
  auto* camera = eye->AddComponent<Camera>();
  camera->farClipPlane = 1000.0f;
  camera->layerCullDistances[8] = 100.0f;
  engine.GetInput().SetScreenSize(1280, 720);
  Add(box, brick, Vector3(0.0f, 0.0f, 50.0f), 8);
  Add(box, brick, Vector3(0.0f, 0.0f, 300.0f), 8);
  Add(box, brick, Vector3(0.0f, 0.0f, 300.0f), 0);
  StaticBatch::Combine(*root);
  int near = 0, far = 0, farOtherLayer = 0;
  for (MeshRenderer* c : Chunks()) {
    const bool visible = camera->IsVisible(c->WorldBounds(), c->gameObject->layer);
    const bool isFar = c->WorldBounds().center.z > 200.0f;
    if (!isFar) near += visible;
    if (isFar && c->gameObject->layer == 8) far += visible ? 1 : 0;
    if (isFar && c->gameObject->layer == 0) farOtherLayer += visible;
  }
  EXPECT_EQ(near, 1);
  EXPECT_EQ(far, 0);
  EXPECT_EQ(farOtherLayer, 1);
  EXPECT_EQ(Chunks().size(), 3u);
}

}  // namespace
}  // namespace wh

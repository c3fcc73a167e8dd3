// A skinned figure's palette holds each bone's world matrix (whatever its depth and the nodes
// between it and the root), then the paints and the stretch; bones from outside the figure
// are refused; levels of detail switch at their distances.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedRenderer.h"

namespace wh {
namespace {

// Makes a child whose position and angles are relative to `parent`, so a chain of calls builds a
// skeleton from the root outwards.
Transform* Node(const char* name, Transform* parent, const Vector3& at, const Vector3& euler) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform->SetLocalPosition(at);
  g->transform->SetLocalEulerAngles(euler);
  return g->transform;
}

TEST(SkinnedRenderer, PaletteRowsAreEachBonesWorldMatrixThenPaintsAndStretch) {
  Engine engine;
  GameObject* root = GameObject::Create("Figure");
  // The root is moved, turned and scaled so that a palette built from local or root-relative
  // matrices would not match.
  root->transform->SetPosition({3.0f, 0.5f, -2.0f});
  root->transform->SetEulerAngles({0.0f, 40.0f, 0.0f});
  root->transform->SetLocalScale(Vector3::One() * 0.8f);
  Transform* hips = Node("Hips", root->transform, {0.0f, 1.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
  // "Spine" carries no part: it is walked through, not a bone of the palette.
  Transform* spine = Node("Spine", hips, {0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 20.0f});
  // Its parent is not in the bone list, so the chest's matrix is right only if the spine's offset
  // and 20 degree turn are included.
  Transform* chest = Node("Chest", spine, {0.0f, 0.3f, 0.1f}, {-15.0f, 30.0f, 0.0f});
  Transform* arm = Node("Arm", chest, {0.2f, 0.2f, 0.0f}, {0.0f, 0.0f, 70.0f});
  auto* skin = root->AddComponent<SkinnedRenderer>();
  // Out of hierarchy order on purpose.
  ASSERT_TRUE(skin->SetBones({arm, hips, chest}));
  skin->paints[2] = Color{0.1f, 0.2f, 0.3f, 1.0f};
  skin->stretch = {1.2f, 1.0f, 0.9f};

  // Four floats to a texel. The fill of -1 makes an entry that was never written stand out.
  std::vector<float> palette(SkinnedRenderer::TexelsFor(3) * 4, -1.0f);
  skin->WritePalette(palette.data());
  const Transform* bones[] = {arm, hips, chest};
  for (int b = 0; b < 3; ++b) {
    // Bones follow the order given to SetBones, three texels each, one per matrix row: bone 1, row
    // 2, column 3 is float (3 + 2) x 4 + 3 = 23. The fourth row of these matrices is constant and
    // is not stored.
    const Matrix4x4 m = bones[b]->LocalToWorldMatrix();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 4; ++col)
        EXPECT_NEAR(palette[(b * 3 + row) * 4 + col], m(row, col), 1e-5f)
            << "bone " << b << " row " << row << " col " << col;
  }
  // The paints start after 3 bones x 3 rows x 4 floats = 36, so the green of slot 2 is float 36 +
  // 8 + 1 = 45.
  const size_t paints = 3 * 3 * 4;
  EXPECT_FLOAT_EQ(palette[paints + 2 * 4 + 1], 0.2f);
  // The stretch comes after all the paint slots, including those left unset.
  const size_t stretch = paints + SkinnedRenderer::kPaintSlots * 4;
  EXPECT_FLOAT_EQ(palette[stretch + 0], 1.2f);
  EXPECT_FLOAT_EQ(palette[stretch + 2], 0.9f);
}

TEST(SkinnedRenderer, RefusesBonesFromOutsideAndKeepsTheOldOnes) {
  Engine engine;
  GameObject* root = GameObject::Create("Figure");
  Transform* hips = Node("Hips", root->transform, {}, {});
  Transform* stranger = GameObject::Create("Elsewhere")->transform;
  auto* skin = root->AddComponent<SkinnedRenderer>();
  ASSERT_TRUE(skin->SetBones({hips}));
  EXPECT_FALSE(skin->SetBones({hips, stranger}));
  // The figure's own root is refused too: a bone has to lie below it.
  EXPECT_FALSE(skin->SetBones({root->transform}));
  EXPECT_FALSE(skin->SetBones({nullptr}));
  EXPECT_FALSE(skin->SetBones(std::vector<Transform*>(SkinnedRenderer::kMaxBones + 1, hips)));
  EXPECT_EQ(skin->BoneCount(), 1);
}

TEST(SkinnedRenderer, PicksTheLevelOfItsDistance) {
  Engine engine;
  auto* skin = GameObject::Create("Figure")->AddComponent<SkinnedRenderer>();
  // Without any levels there is nothing to pick, and the result is null.
  EXPECT_EQ(skin->Pick(0.0f), nullptr);
  auto near = std::make_shared<Mesh>(), mid = std::make_shared<Mesh>(),
       far = std::make_shared<Mesh>();
  // Listed from near to far, each with the distance at which it takes over. Pick takes the squared
  // distance: 9.9 gives 98.01, under 100, and stays near, while exactly 10 already picks mid.
  skin->lods = {{near, 0.0f}, {mid, 10.0f}, {far, 20.0f}};
  const struct {
    float distance;
    Mesh* mesh;
  } cases[] = {{0.0f, near.get()}, {9.9f, near.get()}, {10.0f, mid.get()},
               {19.9f, mid.get()}, {20.0f, far.get()}, {500.0f, far.get()}};
  for (const auto& c : cases)
    EXPECT_EQ(skin->Pick(c.distance * c.distance)->mesh.get(), c.mesh) << c.distance;
}

}  // namespace
}  // namespace wh

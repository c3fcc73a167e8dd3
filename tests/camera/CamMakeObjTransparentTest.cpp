// See-through blockers: whatever the camera's view cast meets turns see-through, one object at
// a time, and gets its own material back once it no longer blocks or the view moves inside.
#include <gtest/gtest.h>

#include "CameraRigFixture.h"
#include "camera/CamMakeObjTransparent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

using testing_camera::CameraRigFixture;

class CamMakeObjTransparentTest : public CameraRigFixture {
 protected:
  void SetUp() override {
    CameraRigFixture::SetUp();
    Torv_SceneManager::Instance()->activeCamera = rig;
    // The eye looks along +z from 10 m before the origin; the component casts from it.
    GameObject* eye = GameObject::Create("Eye");
    eye->transform->SetPosition({0.0f, 2.0f, -10.0f});
    seeThrough = std::make_shared<Material>(Color(1, 1, 1, 0.3f), "SeeThrough");
    seeThrough->blendMode = Material::BlendMode::Transparent;
    aids = eye->AddComponent<CamMakeObjTransparent>();
    aids->SetSphereCastValues(0.5f, 0.2f, 10.0f, seeThrough, 1u << Layers::kDefault);
  }

  // A wall across the view at `z` (or `x` to the side), drawn with a material of its own.
  MeshRenderer* Wall(const char* name, float z, bool withRenderer = true) {
    GameObject* wall = GameObject::Create(name);
    wall->transform->SetPosition({0.0f, 2.0f, z});
    wall->AddComponent<BoxCollider>()->SetSize({6.0f, 4.0f, 0.3f});
    if (!withRenderer) return nullptr;
    wall->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box({6.0f, 4.0f, 0.3f});
    auto* renderer = wall->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>(Color(0.6f, 0.5f, 0.4f), name));
    return renderer;
  }

  static void MoveAside(MeshRenderer* r) { r->transform->SetPosition({50.0f, 2.0f, 0.0f}); }
  bool SeeThrough(MeshRenderer* r) const { return r->SharedMaterial() == seeThrough; }

  std::shared_ptr<Material> seeThrough;
  CamMakeObjTransparent* aids = nullptr;
};

TEST_F(CamMakeObjTransparentTest, ABlockerTurnsSeeThroughAndBackWhenItNoLongerBlocks) {
  MeshRenderer* far = Wall("FarWall", -2.0f);
  const std::shared_ptr<Material> own = far->SharedMaterial();
  engine.RunFor(0.3);
  EXPECT_FALSE(SeeThrough(far)) << "cast before its delay";
  engine.RunFor(0.3);
  EXPECT_TRUE(SeeThrough(far));
  EXPECT_EQ(aids->SeeThroughRenderer(), far);

  // A nearer blocker takes over: the first one is itself again.
  MeshRenderer* near = Wall("NearWall", -6.0f);
  engine.RunFor(0.6);
  EXPECT_TRUE(SeeThrough(near));
  EXPECT_EQ(far->SharedMaterial(), own);

  MoveAside(near);
  MoveAside(far);
  engine.RunFor(0.6);
  EXPECT_FALSE(SeeThrough(near));
  EXPECT_EQ(far->SharedMaterial(), own);
  EXPECT_EQ(aids->SeeThroughRenderer(), nullptr);
}

TEST_F(CamMakeObjTransparentTest, ABlockerWithoutARendererOrAnInteriorViewRestoresTheLastOne) {
  MeshRenderer* wall = Wall("Wall", -2.0f);
  engine.RunFor(0.6);
  ASSERT_TRUE(SeeThrough(wall));
  Wall("Bare", -6.0f, false);
  engine.RunFor(0.6);
  EXPECT_FALSE(SeeThrough(wall));
  EXPECT_EQ(aids->SeeThroughRenderer(), nullptr);

  GameObject::Find("Bare")->SetActive(false);
  engine.RunFor(0.6);
  ASSERT_TRUE(SeeThrough(wall));
  for (Mode interior : {Mode::AttachTo, Mode::AttachTo2nd}) {
    rig->mode = interior;
    engine.RunFor(0.6);
    EXPECT_FALSE(SeeThrough(wall)) << static_cast<int>(interior);
    rig->mode = Mode::SmoothFollow;
    engine.RunFor(0.6);
    EXPECT_TRUE(SeeThrough(wall));
  }
}

}  // namespace
}  // namespace wh

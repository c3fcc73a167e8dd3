// The look-book scene headless: its drawing components exist and run as data.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/lookbook/LookBookScene.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"

namespace wh {
namespace {

// Loads the look-book scene without a window, runs it for one second and then inspects the live
// objects: two cameras, one of them drawing into a texture, smoke that is emitting and rising, and
// a visible box. The screen size is set before the scene loads.
TEST(LookBookSceneTest, RunsHeadlessWithCamerasParticlesAndVisibility) {
  Engine engine;
  engine.GetInput().SetScreenSize(1280, 720);
  RegisterGameContent(engine);
  engine.Scenes().LoadSceneNow(kLookBookSceneName);
  engine.RunFor(1.0);

  Camera* main = Camera::Main();
  ASSERT_NE(main, nullptr);
  // Asserted because the next line reads element 1.
  ASSERT_EQ(Camera::AllCameras().size(), 2u);
  EXPECT_NE(Camera::AllCameras()[1]->targetTexture, nullptr);

  auto* smoke = GameObject::Find("LookBook/Smoke")->GetComponent<ParticleSystem>();
  ASSERT_NE(smoke, nullptr);
  EXPECT_TRUE(smoke->IsPlaying());
  EXPECT_GT(smoke->ParticleCount(), 20u);
  EXPECT_GT(smoke->Particles()[0].position.y, 4.2f) << "smoke rises";

  auto* box = GameObject::Find("LookBook/Emissive Box")->GetComponent<MeshRenderer>();
  EXPECT_TRUE(box->IsVisible());
  const Vector3 centre = main->WorldToViewportPoint(box->transform->Position());
  // The middle of the view is 0.5, so 0.02 allows about 26 of the 1280 pixels either way.
  EXPECT_NEAR(centre.x, 0.5f, 0.02f);
}

}  // namespace
}  // namespace wh

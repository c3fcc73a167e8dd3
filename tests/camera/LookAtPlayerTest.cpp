// Facing the camera: an object turns about its vertical axis only, towards the node it is
// given or, without one, towards the registry's camera rig.
#include <gtest/gtest.h>

#include "CameraRigFixture.h"
#include "camera/LookAtPlayer.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

using testing_camera::CameraRigFixture;

TEST_F(CameraRigFixture, LookAtPlayerFacesTheRigTurningOnlyAboutTheVertical) {
  Torv_SceneManager::Instance()->activeCamera = rig;
  rig->transform->SetPosition({10.0f, 8.0f, 10.0f});
  GameObject* sign = GameObject::Create("Sign");
  sign->transform->SetPosition({0.0f, 1.0f, 0.0f});
  auto* look = sign->AddComponent<LookAtPlayer>();
  engine.RunFrame();
  EXPECT_EQ(look->player.Get(), rig->transform);
  engine.RunFrame();
  // Half-way between +z and +x, level however high the camera stands.
  EXPECT_NEAR(sign->transform->EulerAngles().y, 45.0f, 1e-3f);
  EXPECT_NEAR(sign->transform->Up().y, 1.0f, 1e-5f);

  rig->transform->SetPosition({-5.0f, -3.0f, 0.0f});
  engine.RunFrame();
  EXPECT_NEAR(sign->transform->EulerAngles().y, 270.0f, 1e-3f);
  EXPECT_NEAR(sign->transform->Up().y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace wh

// The parking intro's fly-in: from an overview point to the chase pose behind the bus, after
// which the rig and the driver take over, once per completed fly-in.
#include <gtest/gtest.h>

#include "CameraRigFixture.h"
#include "camera/MoveCamTowardsPlayer.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

using testing_camera::CameraRigFixture;

class MoveCamTowardsPlayerTest : public CameraRigFixture {
 protected:
  // What the parking manager does: the bus held, the rig off, the camera at the overview point
  // and the fly-in started towards where the chase camera would stand.
  void SetUp() override {
    CameraRigFixture::SetUp();
    bus->SetEulerAngles({0.0f, 40.0f, 0.0f});
    bus->SetPosition({5.0f, 0.0f, 8.0f});
    input = bus->gameObject->AddComponent<VehicleInput>();
    Activate();
    Torv_SceneManager* registry = Torv_SceneManager::Instance();
    registry->activeCamera = rig;
    registry->RegisterPlayer(bus);
    input->ApplyExternalBrakes(1.0f);
    rig->SetEnabled(false);
    rig->transform->SetPositionAndRotation({-30.0f, 25.0f, 40.0f},
                                           Quaternion::Euler(35.0f, 150.0f, 0.0f));
    chase = rig->GetSmoothFollowCamBehindPlayerPosVector();
    aim = rig->GetSmoothFollowCamLookAtPlayerVector();
    flyIn = rig->gameObject->AddComponent<MoveCamTowardsPlayer>();
    flyIn->onMovedBehindPlayer = [this] { ++callbacks; };
  }

  float AimError() const {
    const Vector3 wanted = (aim - rig->transform->Position()).Normalized();
    return 1.0f - Vector3::Dot(rig->transform->Forward(), wanted);
  }

  VehicleInput* input = nullptr;
  MoveCamTowardsPlayer* flyIn = nullptr;
  Vector3 chase, aim;
  int callbacks = 0;
};

TEST_F(MoveCamTowardsPlayerTest, EndsInTheChasePoseAndHandsTheViewAndTheBusBack) {
  flyIn->MoveCamBehindPlayer(chase, aim, 1.5f, 1.5f);
  const Vector3 start = rig->transform->Position();
  engine.RunFor(1.4);
  EXPECT_EQ(rig->transform->Position(), start) << "moved during the delay";
  engine.RunFor(0.8);
  const float halfway = Vector3::Distance(rig->transform->Position(), chase);
  EXPECT_GT(halfway, 1.0f);
  EXPECT_LT(halfway, Vector3::Distance(start, chase));
  EXPECT_FALSE(rig->IsEnabled()) << "the rig took over before the camera arrived";
  EXPECT_GT(input->_exteranlBrakeInput, 0.0f);
  EXPECT_EQ(callbacks, 0);

  engine.RunFor(1.0);
  EXPECT_TRUE(rig->IsEnabled());
  EXPECT_EQ(input->_exteranlBrakeInput, 0.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(flyIn->IsMoving());
  // The rig's chase view takes over where the fly-in left the camera: no jump, no swing.
  engine.RunFor(1.0);
  EXPECT_LT(Vector3::Distance(rig->transform->Position(), chase), 0.05f);
  EXPECT_LT(AimError(), 1e-4f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(GameObject::Find("DesiredTransform"), nullptr);
}

TEST_F(MoveCamTowardsPlayerTest, ArrivesInTheFirstFrameAfterTheMoveTimeAndIsLetGoJustAfter) {
  // Frames of 1/64 s add up exactly, so the end of the delay and of the move fall on frames.
  constexpr double kFrame = 1.0 / 64.0;
  const double t0 = Time::SinceStart();
  flyIn->MoveCamBehindPlayer(chase, aim, 1.5f, 1.5f);
  double arrivedAt = -1.0;
  for (int i = 0; i < 400 && arrivedAt < 0.0; ++i) {
    engine.RunFrame(kFrame);
    if (Vector3::Distance(rig->transform->Position(), chase) < 1e-3f)
      arrivedAt = Time::SinceStart() - t0;
  }
  // The frame in which the delay ends already moves by its own frame time.
  EXPECT_DOUBLE_EQ(arrivedAt, 3.0 - kFrame);
  EXPECT_LT(AimError(), 1e-5f);
  EXPECT_FALSE(rig->IsEnabled());
  int framesToHandOver = 0;
  while (!rig->IsEnabled() && framesToHandOver < 10) {
    engine.RunFrame(kFrame);
    ++framesToHandOver;
  }
  EXPECT_LE(framesToHandOver, 2);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(MoveCamTowardsPlayerTest, ASecondCallDropsTheFirstFlyIn) {
  flyIn->MoveCamBehindPlayer(chase + Vector3(0.0f, 30.0f, 0.0f), aim, 1.5f, 0.0f);
  engine.RunFor(0.5);
  EXPECT_NE(GameObject::Find("DesiredTransform"), nullptr);
  flyIn->MoveCamBehindPlayer(chase, aim, 1.0f, 0.5f);
  engine.RunFor(3.0);
  EXPECT_EQ(callbacks, 1);
  EXPECT_LT(Vector3::Distance(rig->transform->Position(), chase), 0.05f);
  EXPECT_EQ(GameObject::Find("DesiredTransform"), nullptr);
}

TEST_F(MoveCamTowardsPlayerTest, OnTheCameraUnderTheRigItFliesTheRig) {
  auto* onCamera = camera->gameObject->AddComponent<MoveCamTowardsPlayer>();
  onCamera->MoveCamBehindPlayer(chase, aim, 1.0f, 0.5f);
  engine.RunFor(2.0);
  EXPECT_LT(Vector3::Distance(rig->transform->Position(), chase), 0.05f);
  EXPECT_EQ(camera->transform->LocalPosition(), Vector3::Zero());
  EXPECT_TRUE(rig->IsEnabled());
}

}  // namespace
}  // namespace wh

// The camera rig: the change-camera cycle, forced modes and the return to the user's mode, hot
// keys, LookAt viewpoint jumps, target re-acquisition and the centre-of-mass offset.
#include <gtest/gtest.h>

#include <vector>

#include "CameraRigFixture.h"
#include "camera/Torv_Camera.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

using testing_camera::CameraRigFixture;
using Mode = Torv_Camera::Mode;

class Torv_CameraTest : public CameraRigFixture {};

TEST_F(Torv_CameraTest, EnablingBuildsTheModeTableInOrderAndSnapsTheChaseView) {
  EXPECT_TRUE(rig->CameraModes().empty());
  Activate();
  const std::vector<CameraMode*> expected = {&rig->attachTo,     &rig->attachTo2nd,
                                             &rig->smoothFollow, &rig->mouseOrbit,
                                             &rig->lookAt,       &rig->free};
  EXPECT_EQ(rig->CameraModes(), expected);
  for (CameraMode* m : rig->CameraModes()) EXPECT_EQ(m->controller, rig);
  // Re-enabling rebuilds the table instead of growing it.
  rig->SetEnabled(false);
  rig->SetEnabled(true);
  EXPECT_EQ(rig->CameraModes().size(), 6u);
}

TEST_F(Torv_CameraTest, TheButtonCyclesFiveViewsAndBackNeverShowingFree) {
  Activate();
  struct Step {
    int view;
    Mode mode;
  };
  const Step steps[] = {{2, Mode::MouseOrbit},  {3, Mode::LookAt},       {4, Mode::AttachTo},
                        {5, Mode::AttachTo2nd}, {1, Mode::SmoothFollow}, {2, Mode::MouseOrbit}};
  for (const Step& s : steps) {
    EXPECT_EQ(rig->NextCameraMode(), s.view);
    EXPECT_EQ(rig->mode, s.mode) << "view " << s.view;
    EXPECT_EQ(rig->isLookAtMode, s.mode == Mode::LookAt);
    engine.RunFrame();
  }
  // While the rig is disabled the button shows 0 and nothing changes.
  rig->SetEnabled(false);
  EXPECT_EQ(rig->NextCameraMode(), 0);
  EXPECT_EQ(rig->mode, Mode::MouseOrbit);
  EXPECT_EQ(rig->CamCountForUI(), 2);
  // The reset works even then.
  EXPECT_EQ(rig->ResetCameraMode(), 1);
  EXPECT_EQ(rig->mode, Mode::SmoothFollow);
}

// The registry's player bus hears every view change: the walls stand for the interior views,
// the hidden driver for the first one.
TEST_F(Torv_CameraTest, EveryViewChangeShowsThePlayerBusItsViewsParts) {
  auto* props = bus->gameObject->AddComponent<VehicleProperties>();
  props->_singleBusBody = GameObject::Create("Walls", bus);
  props->_driver = GameObject::Create("Driver", bus);
  auto* registry = GameObject::Create("_TorvSceneManager")->AddComponent<Torv_SceneManager>();
  registry->RegisterPlayer(bus);
  Activate();
  auto view = [&] {
    if (!props->_driver->ActiveSelf()) return 1;
    return props->_singleBusBody->ActiveSelf() ? 2 : 0;
  };
  const struct {
    Mode mode;
    int view;
  } steps[] = {{Mode::MouseOrbit, 0},  {Mode::LookAt, 0},       {Mode::AttachTo, 1},
               {Mode::AttachTo2nd, 2}, {Mode::SmoothFollow, 0}, {Mode::MouseOrbit, 0}};
  for (const auto& s : steps) {
    rig->NextCameraMode();
    ASSERT_EQ(rig->mode, s.mode);
    EXPECT_EQ(view(), s.view) << "mode " << static_cast<int>(s.mode);
  }
  rig->SetCameraToMode(Mode::AttachTo2nd);
  EXPECT_EQ(view(), 2);
  rig->SetCameraToMode(Mode::LookAt);
  EXPECT_EQ(view(), 0);
  rig->SetCameraToMode(Mode::AttachTo2nd);
  rig->ChangeCamToUserSelected();
  EXPECT_EQ(view(), 0);
  rig->SetCameraToMode(Mode::AttachTo);
  rig->ResetCameraMode();
  EXPECT_EQ(view(), 0);
}

TEST_F(Torv_CameraTest, TheChangeCameraKeyCyclesAndTheNewModePlacesTheRigInTheSameFrame) {
  bus->SetEulerAngles({0.0f, 90.0f, 0.0f});
  Activate();
  engine.GetInput().PressKey(Key::C);
  engine.RunFrame();
  EXPECT_EQ(rig->mode, Mode::MouseOrbit);
  EXPECT_EQ(rig->CamCountForUI(), 2);
  // Orbit radius 10 round the bus root; the chase view would stand sqrt(10^2 + 6^2) away.
  EXPECT_NEAR(Vector3::Distance(rig->transform->Position(), bus->Position()), 10.0f, 1e-3f);
  // Holding the key does not cycle again.
  engine.RunFrame();
  EXPECT_EQ(rig->mode, Mode::MouseOrbit);
}

TEST_F(Torv_CameraTest, AForcedOrbitReturnsToTheUsersMode) {
  Activate();
  for (int i = 0; i < 4; ++i) rig->NextCameraMode();
  ASSERT_EQ(rig->mode, Mode::AttachTo2nd);
  rig->SetCameraToMode(Mode::MouseOrbit);
  EXPECT_EQ(rig->mode, Mode::MouseOrbit);
  EXPECT_EQ(rig->userSelectedMode, Mode::AttachTo2nd);
  engine.RunFrames(3);
  rig->ChangeCamToUserSelected();
  EXPECT_EQ(rig->mode, Mode::AttachTo2nd);

  // Forcing twice remembers the forced mode, so the return stays there.
  rig->SetCameraToMode(Mode::MouseOrbit);
  rig->SetCameraToMode(Mode::MouseOrbit);
  EXPECT_EQ(rig->userSelectedMode, Mode::MouseOrbit);
  rig->ChangeCamToUserSelected();
  EXPECT_EQ(rig->mode, Mode::MouseOrbit);

  // Ignored while the rig is disabled.
  rig->SetEnabled(false);
  rig->SetCameraToMode(Mode::LookAt);
  rig->userSelectedMode = Mode::AttachTo;
  rig->ChangeCamToUserSelected();
  EXPECT_EQ(rig->mode, Mode::MouseOrbit);
}

TEST_F(Torv_CameraTest, ChoosingTheOrbitStartsItBehindTheBusButAHotKeyDoesNot) {
  bus->SetEulerAngles({0.0f, 30.0f, 0.0f});
  Activate();
  rig->mouseOrbit.hotKey = Key::O;
  rig->mouseOrbit.DragInstant({40.0f, 30.0f}, bus);
  rig->NextCameraMode();  // through ChangeCam: the orbit restarts behind the bus
  EXPECT_NEAR(rig->mouseOrbit.OrbitX(), 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitY(), 20.0f);

  rig->ResetCameraMode();
  engine.RunFrame();
  rig->mouseOrbit.DragInstant({40.0f, 30.0f}, bus);
  engine.GetInput().PressKey(Key::O);
  engine.RunFrame();
  EXPECT_EQ(rig->mode, Mode::MouseOrbit);
  EXPECT_NEAR(rig->mouseOrbit.OrbitX(), 70.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitY(), 30.0f);
  EXPECT_EQ(rig->CamCountForUI(), 1);
  // The orbit already placed the rig in this frame.
  EXPECT_NEAR(Vector3::Distance(rig->transform->Position(), bus->Position()), 10.0f, 1e-3f);
}

TEST_F(Torv_CameraTest, HotKeysPickTheLaterModeAndGiveWayToTheChangeCameraKey) {
  Activate();
  rig->mouseOrbit.hotKey = Key::O;
  rig->lookAt.hotKey = Key::L;
  engine.GetInput().PressKey(Key::O);
  engine.GetInput().PressKey(Key::L);
  engine.RunFrame();
  EXPECT_EQ(rig->mode, Mode::LookAt);
  // No ChangeCam: the LookAt jumps stay off.
  EXPECT_FALSE(rig->isLookAtMode);

  rig->free.hotKey = Key::F;
  engine.GetInput().PressKey(Key::F);
  engine.GetInput().PressKey(Key::C);
  engine.RunFrame();
  EXPECT_EQ(rig->mode, Mode::AttachTo);  // LookAt + 1 is Free, which the cycle skips
}

TEST_F(Torv_CameraTest, LookAtJumpsOverThreeViewpointsEveryThreeSecondsOfGameTime) {
  Transform* positions = GameObject::Create("LookAtPositions", bus)->transform;
  const Vector3 points[] = {{10.0f, 3.0f, 0.0f}, {0.0f, 4.0f, 15.0f}, {-12.0f, 2.0f, -5.0f}};
  for (const Vector3& p : points) {
    GameObject::Create("Point", positions)->transform->SetLocalPosition(p);
  }
  camera->fieldOfView = 70.0f;
  Activate();
  rig->NextCameraMode();
  rig->NextCameraMode();
  ASSERT_EQ(rig->mode, Mode::LookAt);
  // Game time runs at half speed: the jumps come every 6 s of real time.
  Time::SetTimeScale(0.5f);
  std::vector<int> visited;
  std::vector<double> when;
  int last = rig->lookAtPosCount;
  while (visited.size() < 4 && Time::UnscaledSinceStart() < 60.0) {
    engine.RunFrame();
    EXPECT_GE(camera->fieldOfView, 10.0f);
    EXPECT_LE(camera->fieldOfView, 60.0f);
    if (rig->lookAtPosCount != last) {
      last = rig->lookAtPosCount;
      visited.push_back(last);
      when.push_back(Time::SinceStart());
      EXPECT_EQ(rig->transform->Position(), points[last]);
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
  ASSERT_EQ(when.size(), 4u);
  for (size_t i = 1; i < when.size(); ++i) EXPECT_NEAR(when[i] - when[i - 1], 3.0, 0.02);
  // The view turns toward the bus from each viewpoint.
  engine.RunFor(2.0);
  const Vector3 toBus = (bus->Position() - rig->transform->Position()).Normalized();
  EXPECT_GT(Vector3::Dot(rig->transform->Forward(), toBus), 0.999f);
  // Leaving LookAt gives the camera its field of view back.
  rig->NextCameraMode();
  engine.RunFrame();
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
}

TEST_F(Torv_CameraTest, ANewTargetIsReacquiredAndTheModeResetInTheSameFrame) {
  Activate();
  // Drive sideways so the chase view's smoothed velocity points along +x.
  for (int i = 0; i < 60; ++i) {
    bus->SetPosition(bus->Position() + Vector3(10.0f / 60.0f, 0.0f, 0.0f));
    engine.RunFrame();
  }
  ASSERT_GT(rig->smoothFollow.SmoothVelocity().x, 5.0f);
  Transform* newTarget = GameObject::Create("CamTarget", bus)->transform;
  newTarget->SetLocalPosition({0.0f, 2.0f, 0.0f});
  rig->target = newTarget;
  engine.RunFrame();
  // Reset to the bus's forward direction times 2.
  EXPECT_EQ(rig->smoothFollow.SmoothVelocity(), Vector3(0.0f, 0.0f, 2.0f));
}

TEST_F(Torv_CameraTest, TheTargetOffsetIsTheBodysCentreOfMassTurnedIntoTheWorld) {
  auto* body = bus->gameObject->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetCenterOfMass({0.0f, 1.0f, 2.0f});
  bus->SetEulerAngles({0.0f, 90.0f, 0.0f});
  bus->SetPosition({5.0f, 0.0f, 5.0f});
  Activate();
  engine.RunFrame();
  EXPECT_EQ(rig->TargetOffset(), Vector3(2.0f, 1.0f, 0.0f));
  rig->followCenterOfMass = false;
  engine.RunFrame();
  EXPECT_EQ(rig->TargetOffset(), Vector3::Zero());
}

TEST_F(Torv_CameraTest, InteriorViewsSitOnTheirNodesOrFallBackToTheTarget) {
  Transform* seat = GameObject::Create("DriverView", bus)->transform;
  seat->SetLocalPosition({-0.8f, 2.2f, 5.0f});
  seat->SetLocalEulerAngles({5.0f, 0.0f, 0.0f});
  bus->SetEulerAngles({0.0f, 45.0f, 0.0f});
  rig->attachTo.attachTarget = seat;
  Activate();
  rig->NextCameraMode();
  rig->NextCameraMode();
  rig->NextCameraMode();
  ASSERT_EQ(rig->mode, Mode::AttachTo);
  engine.RunFrame();
  EXPECT_EQ(rig->transform->Position(), seat->Position());
  EXPECT_EQ(rig->transform->Rotation(), seat->Rotation());
  // The second interior view has no node: it sits on the target.
  rig->NextCameraMode();
  engine.RunFrame();
  EXPECT_EQ(rig->transform->Position(), bus->Position());
  EXPECT_EQ(rig->transform->Rotation(), bus->Rotation());
}

}  // namespace
}  // namespace wh

// The orbit view: drags and their pitch limits, an instant drag relative to the bus's heading
// and the damped swing there, and the pull-in in front of an obstacle.
#include <gtest/gtest.h>

#include "CameraRigFixture.h"
#include "camera/CameraMouseOrbit.h"
#include "platform/core/Angles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/PointerEventData.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

using testing_camera::CameraRigFixture;

class CameraMouseOrbitTest : public CameraRigFixture {
 protected:
  void EnterOrbit() {
    Activate();
    rig->SetCameraToMode(Mode::MouseOrbit);
    engine.RunFrame();
  }
  void DragBy(float x, float y) {
    PointerEventData data;
    data.delta = {x, y};
    rig->mouseOrbit.Drag(data);
    engine.RunFrame();
  }
};

TEST_F(CameraMouseOrbitTest, DragsTurnTheOrbitWithinThePitchLimits) {
  EnterOrbit();
  DragBy(0.0f, 1000.0f);  // upward by 1000 px at vertical speed 2.5
  EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitY(), 17.5f);
  DragBy(2000.0f, 0.0f);  // horizontal speed 5
  EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitX(), 10.0f);
  struct Case {
    float dragY;
    float pitch;
  };
  const Case cases[] = {{-100000.0f, 80.0f}, {100000.0f, -20.0f}};
  for (const Case& c : cases) {
    DragBy(0.0f, c.dragY);
    EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitY(), c.pitch) << "drag " << c.dragY;
  }
  // The bus's own minimum height replaces -20.
  rig->mouseOrbit.minVerticalAngle = 5.0f;
  DragBy(0.0f, 1000.0f);
  EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitY(), 5.0f);
}

TEST_F(CameraMouseOrbitTest, DragInstantAtHeadingNinetySwingsToYaw250Pitch25) {
  bus->SetEulerAngles({0.0f, 90.0f, 0.0f});
  bus->SetPosition({3.0f, 0.0f, 7.0f});
  EnterOrbit();
  rig->mouseOrbit.DragInstant({160.0f, 25.0f}, bus);
  EXPECT_NEAR(rig->mouseOrbit.OrbitX(), 250.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rig->mouseOrbit.OrbitY(), 25.0f);
  const Quaternion goal = Quaternion::Euler(25.0f, 250.0f, 0.0f);
  const Quaternion before = rig->transform->Rotation();
  engine.RunFrame();
  // One frame covers 4 / 60 of the remaining turn.
  const float remaining = Quaternion::Angle(before, goal);
  EXPECT_NEAR(Quaternion::Angle(rig->transform->Rotation(), goal),
              remaining * (1.0f - 4.0f / 60.0f), 0.05f);
  engine.RunFor(4.0);
  EXPECT_LT(Quaternion::Angle(rig->transform->Rotation(), goal), 0.01f);
  const Vector3 expected = bus->Position() + goal * Vector3(0.0f, 0.0f, -10.0f);
  EXPECT_LT(Vector3::Distance(rig->transform->Position(), expected), 1e-3f);
  // Heading 250: the camera stands to the bus's front-right, 25 degrees up, looking down at it.
  EXPECT_NEAR(Pitch(rig->transform->Forward()), -25.0f, 0.01f);
}

TEST_F(CameraMouseOrbitTest, TheRadiusFollowsTheWantedDistanceWithDampingAndLimits) {
  EnterOrbit();
  rig->mouseOrbit.distance = 200.0f;
  engine.RunFrame();
  EXPECT_NEAR(rig->mouseOrbit.OrbitDistance(), 10.0f + 40.0f * 4.0f / 60.0f, 1e-3f);
  engine.RunFor(5.0);
  EXPECT_NEAR(rig->mouseOrbit.OrbitDistance(), 50.0f, 0.01f);
  EXPECT_NEAR(Vector3::Distance(rig->transform->Position(), bus->Position()), 50.0f, 0.01f);
}

TEST_F(CameraMouseOrbitTest, AnObstacleBehindTheCameraLinePullsTheOrbitIn) {
  auto* body = bus->gameObject->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  auto* own = bus->gameObject->AddComponent<BoxCollider>();
  own->SetSize({2.5f, 3.2f, 12.0f});
  bus->gameObject->AddComponent<Torv_CarControllerV3>();  // the orbit casts through it
  GameObject* wall = GameObject::Create("Wall");
  wall->transform->SetPosition({0.0f, 0.0f, -7.5f});
  wall->AddComponent<BoxCollider>()->SetSize({30.0f, 30.0f, 1.0f});
  EnterOrbit();
  rig->mouseOrbit.DragInstant({0.0f, 0.0f}, bus);
  engine.RunFor(3.0);
  // Straight behind at pitch 0: the wall's face at z = -7 stops the sphere short of 10 m.
  const Vector3 p = rig->transform->Position();
  EXPECT_GT(p.z, -7.0f);
  EXPECT_LT(p.z, -6.5f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace wh

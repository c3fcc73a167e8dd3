// The chase view: where it settles behind a bus at rest, the undamped position query, swinging
// after the direction of travel, and the pull-in in front of a wall.
#include <gtest/gtest.h>

#include "CameraRigFixture.h"
#include "camera/CameraSmoothFollow.h"
#include "platform/core/Angles.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Torv_CarControllerV3.h"

namespace wh {
namespace {

using testing_camera::CameraRigFixture;

class CameraSmoothFollowTest : public CameraRigFixture {
 protected:
  // Makes the bus a physical body 12 m long (kinematic, so the test moves it) with a bus
  // controller, whose casts the camera uses.
  void MakeBusSolid() {
    auto* body = bus->gameObject->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* box = bus->gameObject->AddComponent<BoxCollider>();
    box->SetCenter({0.0f, 1.6f, 0.0f});
    box->SetSize({2.5f, 3.2f, 12.0f});
    bus->gameObject->AddComponent<Torv_CarControllerV3>();
  }
  // Moves the bus by `velocity` every frame for `seconds`.
  void Drive(const Vector3& velocity, double seconds) {
    const double end = Time::UnscaledSinceStart() + seconds;
    while (Time::UnscaledSinceStart() < end) {
      bus->SetPosition(bus->Position() + velocity * static_cast<float>(engine.Options().frameTime));
      engine.RunFrame();
    }
  }
};

TEST_F(CameraSmoothFollowTest, SettlesSixMetresUpAndTenBehindAimedAboveTheTarget) {
  bus->SetEulerAngles({0.0f, 30.0f, 0.0f});
  bus->SetPosition({4.0f, 0.0f, -3.0f});
  // The rig starts off to one side, low down.
  rig->transform->SetPosition({30.0f, 0.0f, 20.0f});
  Activate();
  engine.RunFor(6.0);
  const Vector3 expected = bus->Position() - bus->Forward() * 10.0f + Vector3(0.0f, 6.0f, 0.0f);
  EXPECT_LT(Vector3::Distance(rig->transform->Position(), expected), 0.01f)
      << fmt::format("{} vs {}", rig->transform->Position(), expected);
  const Vector3 aim = bus->Position() + Vector3(0.0f, 2.5f, 0.0f);
  EXPECT_EQ(rig->GetSmoothFollowCamLookAtPlayerVector(), aim);
  EXPECT_GT(
      Vector3::Dot(rig->transform->Forward(), (aim - rig->transform->Position()).Normalized()),
      0.99999f);
}

TEST_F(CameraSmoothFollowTest, TheExactPositionAfterAResetIsTenMetresBehindTheBus) {
  bus->SetEulerAngles({0.0f, -60.0f, 0.0f});
  rig->transform->SetPosition({0.0f, 20.0f, 50.0f});
  Activate();
  for (bool followVelocity : {true, false}) {
    rig->smoothFollow.followVelocity = followVelocity;
    rig->ResetSmoothFollowCam();
    const Vector3 p = rig->GetSmoothFollowCamBehindPlayerPosVector();
    EXPECT_EQ(p, bus->Position() - bus->Forward() * 10.0f + Vector3(0.0f, 6.0f, 0.0f))
        << "followVelocity " << followVelocity;
    // The query snaps the state but leaves the rig where it is.
    EXPECT_EQ(rig->transform->Position(), Vector3(0.0f, 20.0f, 50.0f));
    EXPECT_FLOAT_EQ(rig->smoothFollow.SelfHeight(), 6.0f);
  }
}

TEST_F(CameraSmoothFollowTest, SwingsAfterTheDirectionOfTravelOnlyAboveWalkingPace) {
  struct Case {
    float speed;  // along the bus's forward axis; negative reverses
    float headingAfter;
  };
  // Reversing faster than 1 m/s turns the camera round to face the way the bus goes; creeping
  // back does not turn it at all.
  const Case cases[] = {{-3.0f, 180.0f}, {-0.5f, 0.0f}, {4.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed);
    bus->SetPosition(Vector3::Zero());
    rig->transform->SetPosition({0.0f, 6.0f, -10.0f});
    rig->transform->SetRotation(Quaternion::Identity());
    rig->gameObject->SetActive(false);
    Activate();
    Drive({0.0f, 0.0f, c.speed}, 5.0);
    EXPECT_NEAR(Mathf::DeltaAngle(rig->smoothFollow.SelfRotationAngle(), c.headingAfter), 0.0f,
                1.0f);
    // The camera stays `distance` from the target horizontally, on the side opposite its heading.
    const Vector3 flat = rig->transform->Position() - bus->Position();
    EXPECT_NEAR(Vector2(flat.x, flat.z).Magnitude(), 10.0f, 0.05f);
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(-flat), c.headingAfter), 0.0f, 1.0f);
  }
}

TEST_F(CameraSmoothFollowTest, WithFollowVelocityOffTheHeadingFollowsTheBusGradually) {
  Activate();
  rig->smoothFollow.followVelocity = false;
  engine.RunFrame();
  bus->SetEulerAngles({0.0f, 90.0f, 0.0f});
  engine.RunFor(0.25);
  const float partWay = rig->smoothFollow.SelfRotationAngle();
  EXPECT_GT(partWay, 20.0f);
  EXPECT_LT(partWay, 75.0f);
  engine.RunFor(4.0);
  EXPECT_NEAR(rig->smoothFollow.SelfRotationAngle(), 90.0f, 0.5f);
}

TEST_F(CameraSmoothFollowTest, AWallBetweenBusAndCameraPullsTheCameraInFrontOfIt) {
  // A wall across the road 6 m behind the bus's middle; the chase view wants to be 10 m behind.
  GameObject* wall = GameObject::Create("Wall");
  wall->transform->SetPosition({0.0f, 5.0f, -6.5f});
  wall->AddComponent<BoxCollider>()->SetSize({30.0f, 10.0f, 1.0f});
  struct Case {
    bool solidBus;
    bool cameraCollisions;
    bool pulledIn;
  };
  // The casts are the bus controller's; a bus without one gets no pull-in.
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "solid bus " << c.solidBus << ", collisions " << c.cameraCollisions);
    if (c.solidBus && !bus->gameObject->GetComponent<Rigidbody>()) MakeBusSolid();
    if (!c.solidBus) {
      if (auto* controller = bus->gameObject->GetComponent<Torv_CarControllerV3>()) {
        wh::Destroy(controller);
      }
      engine.RunFrame();
    }
    rig->gameObject->SetActive(false);
    rig->cameraCollisions = c.cameraCollisions;
    Activate();
    engine.RunFor(5.0);
    const float z = rig->transform->Position().z;
    if (c.pulledIn) {
      // In front of the wall's face at z = -6 by about the sphere's radius, closer than 10 m.
      EXPECT_GT(z, -6.0f);
      EXPECT_LT(z, -5.0f);
    } else {
      EXPECT_NEAR(z, -10.0f, 0.01f);
    }
  }
}

}  // namespace
}  // namespace wh

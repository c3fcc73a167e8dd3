// The vehicle input: what reaches the controller for each gear, the automatic driver's take-over
// through the two external operations, the indicators from the steering, and the reset key.
#include <gtest/gtest.h>

#include <limits>

#include "camera/Torv_Camera.h"
#include "content/camera/CameraRig.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/gl/DeviceInput.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_InputManager.h"
#include "vehicle/Torv_MobileButtons.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/VehicleInput.h"

namespace wh {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
using Indicator = Torv_SceneManager::Indicator;

// A bus whose controller has no wheels, so it switches itself off and what the input writes
// stays as written. The driver's commands are the class-wide record (no mobile controls).
class VehicleInputTest : public ::testing::Test {
 protected:
  // The command record is static and outlives each fixture, so it is cleared here and again in
  // TearDown; otherwise one test's throttle or gear would carry over into the next.
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    Torv_InputManager::inputs = {};
    LogCapture quiet;
    bus = GameObject::Create("Bus");
    body = bus->AddComponent<Rigidbody>();
    // Without wheels nothing holds the bus up. Ordinary gravity would drop it about 4 mm in the
    // first 0.02 s step, more than the 1 mm the reset test allows on its height.
    body->SetUseGravity(false);
    controller = bus->AddComponent<Torv_CarControllerV3>();
    input = bus->AddComponent<VehicleInput>();
  }
  void TearDown() override { Torv_InputManager::inputs = {}; }

  // Writes the record the input component reads when no mobile controls exist. The values persist
  // until the next call, so later steps see the same commands.
  void Driver(float throttle, float brake, float steer, float gear) {
    Torv_InputManager::inputs.SetInput(throttle, brake, steer, gear);
  }
  // One frame with one physics step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine.RunFrame(0.02);
  }

  // Declared first, so the engine exists before SetUp creates objects in it.
  Engine engine;
  GameObject* bus = nullptr;
  Rigidbody* body = nullptr;
  Torv_CarControllerV3* controller = nullptr;
  VehicleInput* input = nullptr;
};

// The rows share one bus, so each pass must rewrite the external brake, even with 0. Otherwise the
// 1 of the fourth row would still brake the bus in the fifth.
TEST_F(VehicleInputTest, TheGearDecidesWhatThrottleAndBrakeReachTheController) {
  struct Case {
    const char* what;
    float gear, throttle, brake, externalBrake;
    float wantThrottle, wantBrake;
  } cases[] = {
      {"drive", 1, 0.7f, 0.2f, 0, 0.7f, 0.2f},
      {"reverse negates the throttle, keeps the brake", -1, 1, 0.3f, 0, -1, 0.3f},
      {"park takes neither throttle nor brake", 0, 1, 1, 0, 0, 0},
      {"park keeps the external brake", 0, 1, 1, 1, 0, 1},
      {"an unknown gear parks", 0.5f, 1, 0.4f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driver(c.throttle, c.brake, 0.1f, c.gear);
    input->ApplyExternalBrakes(c.externalBrake);
    // The false leaves the driver in command: the external steering and throttle are stored
    // without being used.
    input->ApplyExternalInput(0.1f, c.throttle, false);  // the driver keeps the bus
    Step();
    EXPECT_FLOAT_EQ(controller->throttleInput, c.wantThrottle);
    EXPECT_FLOAT_EQ(controller->brakeInput, c.wantBrake);
    EXPECT_FLOAT_EQ(controller->steerInput, 0.1f);
  }
}

TEST_F(VehicleInputTest, ReverseMakesTheChaseCameraFollowTheTravelAndDriveTheHeading) {
  GameObject* rigObject = BuildCameraRig();
  auto* rig = rigObject->GetComponent<Torv_Camera>();
  // The input reaches the chase camera through the registry's active camera, so the rig must be
  // entered there before the first step.
  Torv_SceneManager::Instance()->activeCamera = rig;
  struct Case {
    float gear;
    bool followVelocity;
  } cases[] = {{-1, true}, {0, true}, {1, false}, {0, false}, {-1, true}};
  // Gear 0 keeps whatever the last driving gear chose: true after -1, false after 1. The order of
  // the rows therefore matters.
  for (const Case& c : cases) {
    Driver(0, 0, 0, c.gear);
    Step();
    EXPECT_EQ(rig->smoothFollow.followVelocity, c.followVelocity) << "gear " << c.gear;
  }
  // Only a change of gear touches the flag.
  rig->smoothFollow.followVelocity = false;
  // The gear is still -1 from the last row, so an input that wrote the flag at each step would
  // turn it back to true here.
  Step(3);
  EXPECT_FALSE(rig->smoothFollow.followVelocity);
}

TEST_F(VehicleInputTest, AnInfiniteExternalBrakeTakesTheBusOverAndZeroGivesItBack) {
  Driver(0.5f, 0.25f, 0.2f, 1);
  input->ApplyExternalInput(0.8f, 0.4f, false);
  Step();
  EXPECT_FLOAT_EQ(controller->steerInput, 0.2f) << "stored, not taken over";

  // An infinite brake doubles as the take-over signal. The 0.8 and 0.4 stored earlier with false
  // now replace the driver's 0.2 and 0.5.
  input->ApplyExternalBrakes(kInfinity);
  Step();
  EXPECT_FLOAT_EQ(controller->steerInput, 0.8f) << "the last external steering revives";
  EXPECT_FLOAT_EQ(controller->throttleInput, 0.4f);
  EXPECT_GE(controller->brakeInput, 1.0f) << "full brake";

  // Zero ends the take-over. The driver's record was not touched meanwhile, so its three values
  // return without a new Driver call.
  input->ApplyExternalBrakes(0);
  Step();
  EXPECT_FALSE(input->_getExternalInput);
  EXPECT_FLOAT_EQ(controller->steerInput, 0.2f);
  EXPECT_FLOAT_EQ(controller->throttleInput, 0.5f);
  EXPECT_FLOAT_EQ(controller->brakeInput, 0.25f);
}

TEST_F(VehicleInputTest, ExternalThrottleBelowZeroBrakesAndSteeringIsClamped) {
  Driver(1, 0, 0, 1);
  // With true the take-over is immediate. Steering -2 is clamped to -1, and throttle -0.6 is split
  // into throttle 0 and brake 0.6, so the driver's full throttle has no effect.
  input->ApplyExternalInput(-2.0f, -0.6f, true);
  Step();
  EXPECT_FLOAT_EQ(controller->steerInput, -1.0f);
  EXPECT_FLOAT_EQ(controller->throttleInput, 0.0f);
  EXPECT_FLOAT_EQ(controller->brakeInput, 0.6f);
}

TEST_F(VehicleInputTest, SeparateAxesAndTheHandbrakeComeFromTheNamedAxes) {
  // In this mode the record's throttle and brake of 1 are ignored: Fire2 gives the throttle and
  // Fire3 the brake. The axis values 1.8 and -0.5 lie outside 0 to 1 to show the clamping at both
  // ends.
  input->throttleAndBrakeInput = VehicleInput::ThrottleAndBrakeInput::SeparateAxes;
  Driver(1, 1, 0, 1);
  engine.GetInput().SetAxis("Fire2", 0.6f);
  engine.GetInput().SetAxis("Fire3", 1.8f);
  engine.GetInput().SetAxis("Jump", -0.5f);
  Step();
  EXPECT_FLOAT_EQ(controller->throttleInput, 0.6f);
  EXPECT_FLOAT_EQ(controller->brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(controller->handbrakeInput, 0.0f);
}

TEST_F(VehicleInputTest, TheDevicesHandbrakeReachesTheBus) {
  Driver(0, 0, 0, 1);
  // Space or the gamepad's A, as the window's devices write it.
  DeviceInput::DrivingAxes held;
  held.handbrake = 1.0f;
  DeviceInput::WriteDrivingAxes(held, engine.GetInput());
  Step();
  EXPECT_FLOAT_EQ(controller->handbrakeInput, 1.0f);
  // Default axes overwrite the held value with zero, so letting go of the key releases the
  // handbrake.
  DeviceInput::WriteDrivingAxes({}, engine.GetInput());
  Step();
  EXPECT_FLOAT_EQ(controller->handbrakeInput, 0.0f);
}

TEST_F(VehicleInputTest, HeldSteeringSendsItsIndicatorOnceAndTheReleaseSendsOffOnce) {
  Torv_SceneManager* registry = Torv_SceneManager::Instance();
  Driver(0, 0, 0.5f, 1);
  Step();
  EXPECT_EQ(registry->indicator, Indicator::right);
  registry->indicator = Indicator::all;  // any further "right" would show here
  Step(20);
  EXPECT_EQ(registry->indicator, Indicator::all);

  // The indicator is chosen when steering begins, and passing straight from 0.5 to -0.5 is not a
  // release. The marker value must therefore survive.
  Driver(0, 0, -0.5f, 1);  // a swing to the other side keeps the first indicator
  Step();
  EXPECT_EQ(registry->indicator, Indicator::all);

  Driver(0, 0, 0.0f, 1);
  Step();
  EXPECT_EQ(registry->indicator, Indicator::off);
  // Another marker: a second "off" during the twenty centred steps would erase it.
  registry->indicator = Indicator::left;
  Step(20);
  EXPECT_EQ(registry->indicator, Indicator::left);

  // After the release a new hold may signal again, and -0.31 is already enough to count as
  // steering left.
  Driver(0, 0, -0.31f, 1);
  registry->indicator = Indicator::off;
  Step();
  EXPECT_EQ(registry->indicator, Indicator::left);
}

TEST_F(VehicleInputTest, TheResetKeyResetsTheBusAtTheNextStep) {
  // The pose mixes a heading of 30 degrees with a roll of 70. The reset keeps the heading, drops
  // the roll and lifts the bus by 1.6, so y goes from 1 to 2.6.
  bus->transform->SetPositionAndRotation({0, 1, 0}, Quaternion::Euler(0, 30, 70));
  engine.GetInput().PressKey(Key::Return);
  // The key is read after the frame's physics step, so this frame can do no more than raise the
  // request.
  Step();
  EXPECT_TRUE(input->m_doReset) << "seen in the frame, done in the next physics step";
  Step();
  EXPECT_FALSE(input->m_doReset);
  EXPECT_LT(Quaternion::Angle(bus->transform->Rotation(), Quaternion::Euler(0, 30, 0)), 0.1f);
  EXPECT_NEAR(bus->transform->Position().y, 2.6f, 1e-3f);
}

TEST(InputManagerTest, CopiesEverythingButTheClutchFromTheMobileControls) {
  Engine engine;
  Torv_InputManager::inputs = {};
  // In this seven-value form the fourth value is the clutch and the gear comes last, whereas in
  // the four-value form used by Driver the fourth is the gear.
  Torv_InputManager::inputs.SetInput(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f);
  EXPECT_FLOAT_EQ(Torv_InputManager::GetInputs().throttleInput, 0.1f) << "no controls: kept";
  auto* mobile = GameObject::Create("Controls")->AddComponent<Torv_MobileButtons>();
  // The mobile clutch is 0 while the record holds 0.4, so a copied clutch would be noticed.
  mobile->inputs.SetInput(1, 0.9f, -0.8f, 0.0f, 0.7f, 0.6f, -1);
  const Torv_Inputs& got = Torv_InputManager::GetInputs();
  EXPECT_FLOAT_EQ(got.throttleInput, 1.0f);
  EXPECT_FLOAT_EQ(got.brakeInput, 0.9f);
  EXPECT_FLOAT_EQ(got.steerInput, -0.8f);
  EXPECT_FLOAT_EQ(got.clutchInput, 0.4f) << "the clutch is not copied";
  EXPECT_FLOAT_EQ(got.handbrakeInput, 0.7f);
  EXPECT_FLOAT_EQ(got.boostInput, 0.6f);
  EXPECT_FLOAT_EQ(got.gearInput, -1.0f);
  // This test has no fixture to clear the static record, so it does so itself.
  Torv_InputManager::inputs = {};
}

}  // namespace
}  // namespace wh

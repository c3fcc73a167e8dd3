// The on-screen wheel: turning by the finger's angle around the centre, the dead zone, the lock,
// the return to centre, the two-decimal input and desktop steering.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "vehicle/Torv_UISteeringWheelController.h"

namespace wh {
namespace {

using Phase = PointerEvent::Phase;

TEST(WheelRounding, TwoDecimalsHalvesToEven) {
  struct Case {
    float in, out;
  } cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {0.625f, 0.62f}, {-0.125f, -0.12f},
               {0.126f, 0.13f}, {1.0f, 1.0f},    {0.004f, 0.0f},  {-1.0f, -1.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Torv_UISteeringWheelController::RoundToHundredths(c.in), c.out) << c.in;
  }
}

// A 300-unit wheel centred at (400, 300) on a 1920x1080 screen (one pixel per unit).
class WheelTest : public ::testing::Test {
 protected:
  static constexpr Vector2 kCentre{400.0f, 300.0f};
  Engine engine;
  Canvas* canvas = UiBuilder::CreateCanvas("Canvas", 0.0f);
  Torv_UISteeringWheelController* wheel = nullptr;
  RectTransform* rect = nullptr;

  void SetUp() override {
    Image* image = UiBuilder::CreateImage("Wheel", canvas->transform, Color::White());
    rect = UiBuilder::RectOf(image->gameObject);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->anchoredPosition = kCentre;
    rect->sizeDelta = {300, 300};
    image->gameObject->AddComponent<CanvasGroup>();
    wheel = image->gameObject->AddComponent<Torv_UISteeringWheelController>();
  }
  // One frame with exactly one physics step.
  void Step() { engine.RunFrame(0.02); }
  void Pointer(Phase phase, Vector2 offset) {
    engine.GetInput().PushPointer({0, phase, kCentre + offset});
    Step();
  }
  // The image's turn about the viewing axis in -180..180 (positive anticlockwise).
  float ImageTurn() const {
    const float z = std::fmod(rect->transform->LocalEulerAngles().z, 360.0f);
    return z > 180.0f ? z - 360.0f : (z <= -180.0f ? z + 360.0f : z);
  }
};

TEST_F(WheelTest, TurnsByTheFingersAngleUpToTheLockAndRoundsItsInput) {
  Pointer(Phase::Down, {0, 100});  // top: 0 degrees from up
  EXPECT_TRUE(wheel->isSteeringWheelPressed());
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);

  Pointer(Phase::Move, {100, 0});  // a quarter clockwise
  EXPECT_NEAR(wheel->steeringWheelAngle, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(wheel->input, 0.33f);  // 90 / 270 to two decimals
  EXPECT_NEAR(ImageTurn(), -90.0f, 1e-2f) << "drawn clockwise";

  // On round the bottom and up the left side: the wheel keeps turning clockwise past 180.
  Pointer(Phase::Move, {1, -100});
  Pointer(Phase::Move, {-100, 0});
  EXPECT_NEAR(wheel->steeringWheelAngle, 268.85f, 0.05f);
  Pointer(Phase::Move, {-1, 100});
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270.0f) << "held at the lock";
  EXPECT_FLOAT_EQ(wheel->input, 1.0f);

  // Back anticlockwise: a quarter off the lock.
  Pointer(Phase::Move, {-100, 0});
  EXPECT_NEAR(wheel->steeringWheelAngle, 180.57f, 0.05f);
  EXPECT_FLOAT_EQ(wheel->input, 0.67f);
}

TEST_F(WheelTest, IgnoresTheFingerInsideTheDeadZone) {
  Pointer(Phase::Down, {0, 100});
  Pointer(Phase::Move, {3, -3});  // 4.2 pixels from the centre, at 135 degrees
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
  Pointer(Phase::Move, {6, -6});  // 8.5 pixels: outside, still at 135 degrees
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
  Pointer(Phase::Move, {100, 0});
  EXPECT_NEAR(wheel->steeringWheelAngle, -45.0f, 1e-3f) << "turns from where the finger last was";
}

TEST_F(WheelTest, ReleasedItReturnsTwentyDegreesPerStepAndTheLastStepKeepsTheImage) {
  Pointer(Phase::Down, {0, 100});
  Pointer(Phase::Move, {100, 0});
  Pointer(Phase::Move, {1, -100});  // about 179.4 degrees
  const float start = wheel->steeringWheelAngle;
  Pointer(Phase::Up, {1, -100});
  EXPECT_FALSE(wheel->isSteeringWheelPressed());
  EXPECT_NEAR(wheel->steeringWheelAngle, start - 20.0f, 1e-3f);
  while (wheel->steeringWheelAngle >= 20.0f) Step();
  const float last = wheel->steeringWheelAngle;  // about 19.4
  EXPECT_GT(last, 0.0f);
  Step();
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0.0f);
  EXPECT_FLOAT_EQ(wheel->input, 0.0f);
  EXPECT_NEAR(ImageTurn(), -last, 1e-2f) << "the image keeps its last turn for a step";
  Step();
  EXPECT_NEAR(ImageTurn(), 0.0f, 1e-3f);
}

TEST_F(WheelTest, DesktopKeysTurnItAndLetItReturn) {
  wheel->desktopRight = {{Key::D}, "", 1.0f};
  wheel->desktopHold = {{Key::W}, "", 1.0f};
  engine.GetInput().PressKey(Key::D);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 50.0f);
  EXPECT_TRUE(wheel->isSteeringWheelPressed());
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270.0f);
  engine.GetInput().ReleaseKey(Key::D);
  Step();
  EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 250.0f) << "the touch return rule";
  EXPECT_FALSE(wheel->isSteeringWheelPressed());
  engine.GetInput().PressKey(Key::W);
  Step();
  EXPECT_TRUE(wheel->isSteeringWheelPressed()) << "held without turning";
}

TEST_F(WheelTest, DisablingClearsThePressAndTheInput) {
  Pointer(Phase::Down, {0, 100});
  Pointer(Phase::Move, {100, 0});
  ASSERT_GT(wheel->input, 0.0f);
  wheel->gameObject->SetActive(false);
  EXPECT_FALSE(wheel->steeringWheelPressed);
  EXPECT_FLOAT_EQ(wheel->input, 0.0f);
}

}  // namespace
}  // namespace wh

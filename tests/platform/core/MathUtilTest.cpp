/*
 * Pins down the scalar helpers for interpolation, rounding, wrapping and damping, and the
 * conversion between directions and yaw and pitch. Most tests walk a table of inputs and expected
 * results, so a new edge case is one more row. The damping tests instead feed each result and the
 * velocity back into the next call, as a frame loop would. Angles are in degrees throughout.
 */
#include <gtest/gtest.h>

#include "platform/core/Angles.h"
#include "platform/core/MathUtil.h"

namespace wh {

using namespace Mathf;

TEST(Mathf, InterpolationClampsAndInverseLerpOfEqualEndsIsZero) {
  struct Case {
    float a, b, t, lerp, unclamped;
  };
  // Ends may run downwards: from 10 to 0 at t 1.5 the unclamped result is 10 - 15 = -5, while the
  // clamped one stops at 0.
  for (const Case& c : std::initializer_list<Case>{{0, 10, 0.25f, 2.5f, 2.5f},
                                                   {0, 10, -1, 0, -10},
                                                   {0, 10, 2, 10, 20},
                                                   {10, 0, 1.5f, 0, -5}}) {
    EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.lerp) << c.a << " " << c.b << " " << c.t;
    EXPECT_FLOAT_EQ(LerpUnclamped(c.a, c.b, c.t), c.unclamped);
  }
  struct Inv {
    float a, b, v, expected;
  };
  // Position is measured along the direction of travel, so 2.5 between 10 and 0 gives (2.5 - 10) /
  // (0 - 10) = 0.75. Equal ends would divide by zero; they give 0 even for a value outside them.
  for (const Inv& c : std::initializer_list<Inv>{{0, 10, 5, 0.5f},
                                                 {10, 0, 2.5f, 0.75f},
                                                 {0, 10, -3, 0},
                                                 {0, 10, 30, 1},
                                                 {4, 4, 4, 0},
                                                 {4, 4, 9, 0}}) {
    EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.v), c.expected) << c.a << " " << c.b << " " << c.v;
  }
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
  struct Case {
    float current, target, maxDelta, expected;
  };
  for (const Case& c : std::initializer_list<Case>{{0, 10, 3, 3},
                                                   {0, 10, 30, 10},
                                                   {10, 0, 4, 6},
                                                   {5, 5, 1, 5},
                                                   {0, -1, 0.25f, -0.25f},
                                                   {0, 0.3f, 0.3f, 0.3f}}) {
    EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected)
        << c.current << " -> " << c.target;
  }
  // The angle version crosses the wrap: 350 to 10 is a 20 degree climb, so a step of 5 gives 355
  // and a step of 30 lands on the target.
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(10, 350, 5), 5);
}

TEST(Mathf, SignOfZeroIsPlusOne) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so it must also give plus one; reading the sign bit
  // would give the wrong answer.
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(-1e-30f), -1.0f);
  EXPECT_EQ(Sign(3.0f), 1.0f);
}

TEST(Mathf, RoundsHalvesToEven) {
  struct Case {
    float v;
    float round;
    int floor, ceil;
  };
  // The even neighbour wins only on an exact half: 1.5 and 2.5 both round to 2, but 2.51 goes to
  // 3. Floor moves towards minus infinity, so -0.5 gives -1 rather than the 0 of a truncating
  // cast.
  for (const Case& c : std::initializer_list<Case>{{0.5f, 0, 0, 1},
                                                   {1.5f, 2, 1, 2},
                                                   {2.5f, 2, 2, 3},
                                                   {2.51f, 3, 2, 3},
                                                   {-0.5f, 0, -1, 0},
                                                   {-1.5f, -2, -2, -1},
                                                   {-2.5f, -2, -3, -2},
                                                   {-2.6f, -3, -3, -2},
                                                   {7.0f, 7, 7, 7}}) {
    EXPECT_EQ(Round(c.v), c.round) << c.v;
    EXPECT_EQ(RoundToInt(c.v), static_cast<int>(c.round)) << c.v;
    EXPECT_EQ(FloorToInt(c.v), c.floor) << c.v;
    EXPECT_EQ(CeilToInt(c.v), c.ceil) << c.v;
  }
}

TEST(Mathf, RepeatPingPongAndAngleDifferences) {
  EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
  // A negative input wraps upwards, unlike the C++ remainder, which would leave -10.
  EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
  EXPECT_FLOAT_EQ(Repeat(720, 360), 0);
  // The value climbs to 2 and falls back with period 4: 3 is one past the top and gives 1, and 5
  // wraps to 1. The input -0.5 wraps to 3.5, which reads as 4 - 3.5 = 0.5.
  EXPECT_FLOAT_EQ(PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(PingPong(5, 2), 1);
  EXPECT_FLOAT_EQ(PingPong(-0.5f, 2), 0.5f);

  struct Case {
    float a, b, delta;
  };
  // The result lies above -180 and up to 180, so a half turn is positive from either side: 90 to
  // -90 gives 180. Inputs may be several turns apart, as -10 to 730 is 740, or 20.
  for (const Case& c : std::initializer_list<Case>{{350, 10, 20},
                                                   {10, 350, -20},
                                                   {0, 180, 180},
                                                   {0, 540, 180},
                                                   {-10, 730, 20},
                                                   {90, -90, 180},
                                                   {45, 45, 0}}) {
    EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
  }
}

TEST(Mathf, LerpAngleTakesTheShorterWayRound) {
  struct Case {
    float a, b, t, expected;
  };
  // The result is the start plus a part of the short difference and is not wrapped: 350 towards 10
  // gives 360 halfway. With t 2 it clamps to the end, 370.
  for (const Case& c : std::initializer_list<Case>{{350, 10, 0.5f, 360},
                                                   {10, 350, 0.5f, 0},
                                                   {0, 270, 0.5f, -45},
                                                   {170, -170, 0.25f, 175},
                                                   {350, 10, 2.0f, 370}}) {
    EXPECT_NEAR(LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << " -> " << c.b;
  }
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    float from, to, startVelocity, smoothTime, maxSpeed;
  };
  // The rows cover a start at rest, a start velocity of 500 that alone would cover the whole
  // distance in one 0.02 step, a speed limit on a falling value, and a smooth time of zero.
  for (const Case& c : std::initializer_list<Case>{{0, 10, 0, 0.3f, kInfinity},
                                                   {0, 10, 500, 0.3f, kInfinity},
                                                   {5, -3, 0, 1.0f, 2.0f},
                                                   {0, 1, 0, 0.0f, kInfinity}}) {
    float value = c.from, velocity = c.startVelocity;
    // Multiplying by the direction lets the same two checks serve rising and falling cases: not
    // yet past the target, and not moving back.
    const float direction = Sign(c.to - c.from);
    float previous = value;
    for (int step = 0; step < 500; ++step) {
      value = SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, 0.02f);
      ASSERT_LE((value - c.to) * direction, 0.0f) << "overshot at step " << step;
      ASSERT_GE((value - previous) * direction, 0.0f) << "moved backwards at step " << step;
      previous = value;
    }
    EXPECT_NEAR(value, c.to, 1e-3f) << c.from << " -> " << c.to;
  }
  // The speed limit holds on the way.
  float value = 0, velocity = 0;
  for (int step = 0; step < 50; ++step) value = SmoothDamp(value, 100, velocity, 0.5f, 4.0f, 0.02f);
  // Fifty steps of 0.02 make one second, so a limit of 4 per second allows at most 4 units. The
  // lower bound of 2 catches a value that hardly moves.
  EXPECT_LE(value, 4.0f * 1.0f + 0.01f);
  EXPECT_GT(value, 2.0f);
  // No time passing moves nothing.
  velocity = 3;
  EXPECT_EQ(SmoothDamp(1, 5, velocity, 0.3f, kInfinity, 0.0f), 1.0f);
}

TEST(Mathf, SmoothDampAngleGoesTheShortWay) {
  float angle = 350, velocity = 0;
  for (int step = 0; step < 300; ++step) {
    angle = SmoothDampAngle(angle, 10, velocity, 0.2f, kInfinity, 0.02f);
    // Staying between 350 and 370 shows that the angle climbs through 360 instead of falling 340
    // degrees to 10, and that it is not wrapped between steps.
    ASSERT_GE(angle, 350.0f);
    ASSERT_LE(angle, 370.0f);
  }
  EXPECT_NEAR(angle, 370, 1e-3f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
  EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
  // Half a unit is negligible beside a million, whereas a fixed small tolerance would reject it.
  // Near zero an absolute floor takes over, so 1e-7 passes and 1e-4 does not.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Approximately(0.0f, 1e-7f));
  EXPECT_FALSE(Approximately(0.0f, 1e-4f));
}

TEST(Mathf, SmoothStepEasesAndClamps) {
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 0), 2);
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 0.5f), 3);
  // The easing curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 0.25f), 2 + 2 * 0.15625f);
  EXPECT_FLOAT_EQ(SmoothStep(2, 4, 3), 4);
}

TEST(Angles, YawAndPitchOfDirections) {
  struct Case {
    Vector3 dir;
    float yaw, pitch;
  };
  // Yaw is zero along forward and grows to the right, and pitch is positive upwards. Lengths do
  // not matter. Straight up and down have no heading, and their yaw is expected to be 0.
  for (const Case& c : std::initializer_list<Case>{{Vector3::Forward(), 0, 0},
                                                   {Vector3::Right(), 90, 0},
                                                   {Vector3::Left(), -90, 0},
                                                   {Vector3::Back(), 180, 0},
                                                   {{1, 0, 1}, 45, 0},
                                                   {{0, 1, 1}, 0, 45},
                                                   {{-2, -2, 0}, -90, -45},
                                                   {Vector3::Up(), 0, 90},
                                                   {Vector3::Down() * 3, 0, -90}}) {
    EXPECT_NEAR(Yaw(c.dir), c.yaw, 1e-4f) << fmt::format("{}", c.dir);
    EXPECT_NEAR(Pitch(c.dir), c.pitch, 1e-4f) << fmt::format("{}", c.dir);
    // The way back is tested only where the heading means something. It yields a unit vector,
    // hence the comparison with the normalized input.
    if (std::fabs(c.pitch) < 90) {
      EXPECT_EQ(DirectionFromYawPitch(c.yaw, c.pitch), c.dir.Normalized());
    }
  }
}

}  // namespace wh

/*
 * Checks rotations mainly by what they do to vectors, because a quaternion and its negation
 * describe the same turn and their components may differ. The tests tie together the ways of
 * building a rotation, from Euler angles, a look direction, a pair of directions or an axis, and
 * compare them with each other and with the yaw and pitch helpers. Interpolation and stepping are
 * then checked for path, speed and end point. Degrees are used throughout.
 */
#include <gtest/gtest.h>

#include "platform/core/Angles.h"
#include "platform/core/Quaternion.h"

namespace wh {

namespace {

// Measures the angle left between the two, so the sign of the components does not matter.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float toleranceDegrees = 0.01f) {
  EXPECT_LT(Quaternion::Angle(a, b), toleranceDegrees) << fmt::format("{} vs {}", a, b);
}

void ExpectSameVector(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_LT(Vector3::Distance(a, b), tolerance) << fmt::format("{} vs {}", a, b);
}

}  // namespace

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
  const float h = std::sqrt(0.5f);
  struct Case {
    Vector3 euler, in, out;
  };
  // In the {45, 90, 0} row, pitch first tips forward to (0, -h, h), then yaw swings it to (h, -h,
  // 0). Yaw first would give right, which a pitch about x leaves unchanged.
  for (const Case& c : std::initializer_list<Case>{
           {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},  // positive yaw turns right
           {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},   // positive x pitches down
           {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
           {{45, 90, 0}, Vector3::Forward(), {h, -h, 0}},        // pitch before yaw
           {{0, 90, 90}, Vector3::Up(), Vector3::Forward()},     // roll before yaw
           {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // roll before pitch
           {{0, -90, 0}, Vector3::Right(), Vector3::Forward()}}) {
    ExpectSameVector(Quaternion::Euler(c.euler) * c.in, c.out);
  }
}

TEST(Quaternion, EulerAnglesRoundTripForPitchWithinNinety) {
  // Pitch stays short of 90 because beyond it the same rotation has another Euler reading, and the
  // angles could not be compared one by one.
  for (float x = -85; x <= 85; x += 17) {
    for (float y = -170; y <= 360; y += 53) {
      for (float z = -90; z <= 270; z += 71) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        const Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
          ASSERT_GE(e[i], 0.0f);
          ASSERT_LT(e[i], 360.0f);
        }
        const Vector3 given(x, y, z);
        for (int i = 0; i < 3; ++i) {
          // Angles read back lie in 0 to 360, so a pitch of -85 returns as 275. The wrapped
          // difference treats the two as equal.
          ASSERT_NEAR(Mathf::DeltaAngle(e[i], given[i]), 0, 0.01f)
              << fmt::format("Euler{} read back as {}", given, e);
        }
      }
    }
  }
}

TEST(Quaternion, EulerAnglesStillDescribeTheRotationWhenLookingStraightUpOrDown) {
  // At a pitch of 90 either way, yaw and roll turn about the same axis, so many angle triples fit.
  // Only the rebuilt rotation is compared, not the angles.
  for (const Vector3& given : {Vector3(90, 30, 20), Vector3(-90, 200, 45), Vector3(270, 0, 10)}) {
    const Quaternion q = Quaternion::Euler(given);
    ExpectSameRotation(Quaternion::Euler(q.EulerAngles()), q, 0.05f);
  }
}

TEST(Quaternion, LookRotationFollowsTheYawConvention) {
  struct Case {
    Vector3 forward;
    float yaw, pitch;
  };
  for (const Case& c : std::initializer_list<Case>{{Vector3::Forward(), 0, 0},
                                                   {Vector3::Right(), 90, 0},
                                                   {Vector3::Back(), 180, 0},
                                                   {{-1, 0, 1}, -45, 0},
                                                   {{1, 1, 0}, 90, 45},
                                                   {{0, -2, -2}, 180, -45}}) {
    const Quaternion q = Quaternion::LookRotation(c.forward);
    ExpectSameVector(q * Vector3::Forward(), c.forward.Normalized());
    // Up stays in the vertical plane through forward and leans upward.
    const Vector3 up = q * Vector3::Up();
    // Together these fix the roll: up is perpendicular to forward and points upwards, and right
    // stays level.
    EXPECT_NEAR(Vector3::Dot(up, q * Vector3::Forward()), 0, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0, 1e-5f);
    EXPECT_NEAR(Mathf::DeltaAngle(q.EulerAngles().y, c.yaw), 0, 0.01f);
    // The table counts pitch as positive upwards, while a positive Euler x turns the nose down,
    // hence the minus sign here and in the rebuilt rotation.
    EXPECT_NEAR(Mathf::DeltaAngle(q.EulerAngles().x, -c.pitch), 0, 0.01f);
    EXPECT_NEAR(Yaw(q * Vector3::Forward()), c.yaw, 0.01f);
    ExpectSameRotation(q, Quaternion::Euler(-c.pitch, c.yaw, 0));
  }
}

TEST(Quaternion, LookRotationDegenerateInputs) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  // Forward parallel to the up hint leaves no sideways direction to derive. The result must still
  // face forward and contain no NaN.
  const Quaternion q = Quaternion::LookRotation(Vector3::Up(), Vector3::Up());
  ExpectSameVector(q * Vector3::Forward(), Vector3::Up());
  EXPECT_FALSE(std::isnan(q.w));
  // An up hint perpendicular to forward is followed exactly, which gives a rolled view.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
  ExpectSameVector(rolled * Vector3::Up(), Vector3::Right());
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoTheOther) {
  struct Case {
    Vector3 from, to;
  };
  // Lengths are ignored. Opposite directions have no single turning axis, so any half turn is
  // accepted as long as it lands on the target.
  for (const Case& c : std::initializer_list<Case>{{Vector3::Forward(), Vector3::Right()},
                                                   {{1, 2, 3}, {-3, 0.5f, 2}},
                                                   {Vector3::Up(), Vector3::Down()},
                                                   {Vector3::Right(), Vector3::Left() * 4},
                                                   {{0, 0, 2}, {0, 0, 5}}}) {
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    ExpectSameVector(q * c.from.Normalized(), c.to.Normalized());
    // The turn must be the smallest one, with no extra twist about the target direction.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 0.01f);
  }
}

TEST(Quaternion, AngleAxisRoundTripsAndAnglesIgnoreSign) {
  float angle;
  Vector3 axis;
  Quaternion::AngleAxis(130, {0, 2, 0}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 130, 1e-3f);
  ExpectSameVector(axis, Vector3::Up());
  // A zero turn has no axis of its own, but callers still get one of unit length.
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0);
  EXPECT_FLOAT_EQ(axis.Magnitude(), 1);

  const Quaternion q = Quaternion::Euler(10, 20, 30);
  const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_EQ(q, negated);
  EXPECT_NEAR(Quaternion::Angle(q, negated), 0, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 30, 0)), 30, 1e-3f);
  // Half of 0.05 degrees has a cosine only about 1e-7 below 1, close to the step size of a float,
  // so taking the arc cosine of the dot product directly would be too coarse.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0.05f, 0), Quaternion::Identity()), 0.05f,
              1e-3f);
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, InverseUndoesTheRotation) {
  const Quaternion q = Quaternion::Euler(33, -71, 12);
  const Vector3 v(1, 2, 3);
  ExpectSameVector(Quaternion::Inverse(q) * (q * v), v);
  ExpectSameRotation(q * q.Inverse(), Quaternion::Identity());
  // a * b applies b first.
  const Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
  ExpectSameVector((yaw * pitch) * Vector3::Forward(), yaw * (pitch * Vector3::Forward()));
}

TEST(Quaternion, InterpolationTakesTheShortPathAndClamps) {
  // The two yaws are 20 degrees apart through zero, so the midpoint is the identity; the long way
  // round would give a yaw of 180.
  const Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
  for (auto interpolate : {&Quaternion::Slerp, &Quaternion::Lerp}) {
    ExpectSameRotation(interpolate(a, b, 0.5f), Quaternion::Identity());
    ExpectSameRotation(interpolate(a, b, -3), a);
    ExpectSameRotation(interpolate(a, b, 4), b);
    const Quaternion mid = interpolate(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    ExpectSameRotation(mid, Quaternion::Euler(0, 45, 0),
                       interpolate == &Quaternion::Lerp ? 0.01f : 1e-3f);
    // The result must keep unit length, which a plain blend of components would lose.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1, 1e-5f);
  }
  ExpectSameRotation(
      Quaternion::SlerpUnclamped(Quaternion::Identity(), Quaternion::Euler(0, 40, 0), 1.5f),
      Quaternion::Euler(0, 60, 0));
  // Slerp keeps an even angular speed.
  const Quaternion end = Quaternion::Euler(0, 0, 160);
  // A quarter of 160 is 40. A normalized straight blend would reach only about 34.5 degrees here,
  // so this tells the two methods apart.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(),
                                Quaternion::Slerp(Quaternion::Identity(), end, 0.25f)),
              40, 1e-2f);
}

TEST(Quaternion, RotateTowardsNeverOvershoots) {
  const Quaternion target = Quaternion::Euler(20, 100, -30);
  Quaternion q = Quaternion::Identity();
  const float start = Quaternion::Angle(q, target);
  int steps = 0;
  // The loop can end only if the last step reaches a value equal to the target; the cap of 100
  // stops it otherwise.
  while (q != target && steps < 100) {
    const float before = Quaternion::Angle(q, target);
    q = Quaternion::RotateTowards(q, target, 7);
    const float after = Quaternion::Angle(q, target);
    // Each step closes exactly 7 degrees until less remains, then closes just the remainder.
    ASSERT_NEAR(before - after, Mathf::Min(7.0f, before), 0.02f) << "step " << steps;
    ++steps;
  }
  // A final partial step counts as one, hence the rounding up.
  EXPECT_EQ(steps, static_cast<int>(std::ceil(start / 7)));
  ExpectSameRotation(q, target, 1e-3f);
  ExpectSameRotation(Quaternion::RotateTowards(q, target, 7), target, 1e-3f);
}

TEST(Quaternion, YawAndPitchOfARotatedForwardMatchItsEulerAngles) {
  for (float yaw : {-135.0f, -20.0f, 0.0f, 75.0f, 179.0f}) {
    for (float pitch : {-60.0f, 0.0f, 30.0f}) {
      // Pitch is negated because Yaw and Pitch count upwards as positive, opposite to Euler x.
      const Vector3 dir = Quaternion::Euler(-pitch, yaw, 0) * Vector3::Forward();
      EXPECT_NEAR(Yaw(dir), yaw, 1e-3f);
      EXPECT_NEAR(Pitch(dir), pitch, 1e-3f);
      ExpectSameVector(DirectionFromYawPitch(yaw, pitch), dir);
    }
  }
}

}  // namespace wh

/*
 * Checks vector arithmetic for the three-, two- and four-component types against results worked
 * out by hand. Each test builds its own values and shares no state with the others. Vector
 * comparisons with EXPECT_EQ go through the type's own operator==, which for Vector3 allows a
 * small tolerance, so they do not demand identical bits. The tests of gradual movement feed each
 * result back in as the next input and check a rule at every step as well as the final position.
 */
#include <gtest/gtest.h>

#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace wh {

// The three pairs are one cycle, and swapping the operands of any of them flips the sign. Up x
// Forward is (1*1 - 0*0, 0, 0) = (1, 0, 0), which is Right.
TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
}

TEST(Vector3, NormalizedKeepsZeroAtZero) {
  EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
  // This length is not zero but counts as zero. Dividing by it would give a full unit vector, (1,
  // 0, 0), from what may be only rounding noise.
  EXPECT_EQ(Vector3(1e-7f, 0, 0).Normalized(), Vector3::Zero());
  // The length is sqrt(9 + 16 + 144) = 13 before normalizing.
  EXPECT_FLOAT_EQ(Vector3(3, -4, 12).Normalized().Magnitude(), 1.0f);
  Vector3 v(0, 0, -5);
  v.Normalize();
  EXPECT_EQ(v, Vector3::Back());
}

// The two checks bracket the tolerance: a difference of 1e-6 in a component is still equal, one of
// 1e-4 is not.
TEST(Vector3, EqualityIsApproximate) {
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1 + 1e-6f, 2, 3 - 1e-6f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1 + 1e-4f, 2, 3));
}

TEST(Vector3, AnglesAreDegreesAndSignedAboutTheAxis) {
  struct Case {
    Vector3 from, to;
    float angle, signedAboutUp;
  };
  for (const Case& c :
       std::initializer_list<Case>{{Vector3::Forward(), Vector3::Right(), 90, 90},
                                   {Vector3::Forward(), Vector3::Left() * 3, 90, -90},
                                   {Vector3::Forward(), {1, 0, 1}, 45, 45},
                                   {Vector3::Forward(), Vector3::Back(), 180, 180},
                                   {{2, 0, 0}, {2, 0, 0}, 0, 0},
                                   {Vector3::Forward(), Vector3::Up(), 90, 90}}) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    // Sizes are compared for every case, signs only below. A half turn may carry either sign, and
    // for Forward to Up the cross product is at right angles to the axis, so its side is
    // undefined.
    EXPECT_NEAR(std::fabs(Vector3::SignedAngle(c.from, c.to, Vector3::Up())),
                std::fabs(c.signedAboutUp), 1e-3f);
    if (c.to.y == 0 && c.angle != 180) {
      EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::Up()), c.signedAboutUp, 1e-3f);
    }
  }
  // A zero vector has no direction; the agreed answer is 0 rather than NaN.
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
}

TEST(Vector3, MoveTowardsAndClampMagnitudeNeverGoFurther) {
  const Vector3 target(10, 0, 0);
  EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), target, 3), Vector3(3, 0, 0));
  // A step of 30 over a distance of 10 lands on the target. The next check has no distance left,
  // so there is no direction to divide out.
  EXPECT_EQ(Vector3::MoveTowards(Vector3::Zero(), target, 30), target);
  EXPECT_EQ(Vector3::MoveTowards(target, target, 1), target);
  // Length 10 is scaled by 5/10. The vector below has length 1, under the limit, and must not be
  // stretched up to 5.
  EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5), Vector3(0, 3, 4));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5), Vector3(0, 0.6f, 0.8f));
}

TEST(Vector3, ProjectionAndReflection) {
  const Vector3 v(3, 4, 5);
  // The axis length cancels out: the dot product is 28, the squared length 49, and 28 / 49 * 7 =
  // 4.
  EXPECT_EQ(Vector3::Project(v, Vector3::Up() * 7), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Up()), Vector3(3, 0, 5));
  // The part along the normal is -1, and taking it away twice turns y from -1 to 1.
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector3::Scale(v, {2, 0, -1}), Vector3(6, 0, -5));
  EXPECT_EQ(Vector3::Min(v, {4, 1, 5}), Vector3(3, 1, 5));
  EXPECT_EQ(Vector3::Max(v, {4, 1, 5}), Vector3(4, 4, 5));
}

TEST(Vector3, SlerpTurnsDirectionsAndInterpolatesLength) {
  const float h = std::sqrt(0.5f);
  EXPECT_EQ(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 0.5f), Vector3(h, 0, h));
  // Direction and length are blended separately: halfway between lengths 2 and 4 is 3. A straight
  // blend of the two vectors would give a different direction and length.
  EXPECT_EQ(Vector3::Slerp(Vector3::Forward() * 2, Vector3::Right() * 4, 0.5f),
            Vector3(h, 0, h) * 3);
  // The fraction is clamped to 1, so 7 does not turn past the target.
  EXPECT_EQ(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 7), Vector3::Right());
  // Opposite directions still pass through a unit vector at right angles.
  const Vector3 mid = Vector3::Slerp(Vector3::Forward(), Vector3::Back(), 0.5f);
  EXPECT_NEAR(mid.Magnitude(), 1, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(mid, Vector3::Forward()), 0, 1e-5f);
}

TEST(Vector3, RotateTowardsStopsAtTheTarget) {
  Vector3 v = Vector3::Forward();
  const Vector3 target = Vector3::Right() * 2;
  // The turn of 90 degrees needs 9 steps of 10, and the length needs 10 steps of 0.1 to grow from
  // 1 to 2, so 20 leaves room to show that it stays there.
  for (int i = 0; i < 20; ++i) {
    const float before = Vector3::Angle(v, target);
    v = Vector3::RotateTowards(v, target, 10 * Mathf::kDeg2Rad, 0.1f);
    ASSERT_LE(Vector3::Angle(v, target), before);
  }
  EXPECT_EQ(v, target);
}

TEST(Vector3, SmoothDampReachesTheTargetWithoutPassingIt) {
  // The starting velocity is at right angles to the way to the target, so it must be damped out as
  // well. SmoothDamp updates velocity in place, and it has to be carried from step to step.
  Vector3 position(0, 0, 0), velocity(0, 20, 0);
  const Vector3 target(5, 0, -5);
  for (int step = 0; step < 400; ++step) {
    position = Vector3::SmoothDamp(position, target, velocity, 0.4f, 50.0f, 0.02f);
    // Passing the target would turn the remaining offset against the start's direction.
    ASSERT_GE(Vector3::Dot(target - position, target), -1e-4f) << step;
  }
  EXPECT_LT(Vector3::Distance(position, target), 1e-3f);
}

TEST(Vector3, IndexingAndFormatting) {
  Vector3 v(1, -2.5f, 1.0f / 3);
  v[0] = 4;
  EXPECT_EQ(v[0], 4);
  EXPECT_EQ(v[2], 1.0f / 3);
  EXPECT_THROW(v[3], std::out_of_range);
  EXPECT_EQ(fmt::format("{}", v), "(4.00, -2.50, 0.33)");
  // Values are rounded to two places, not cut off: 0.006 prints as 0.01.
  EXPECT_EQ(fmt::format("{}", Vector2(0.006f, -1)), "(0.01, -1.00)");
}

TEST(Vector2, AnglesAreCounterClockwisePositive) {
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90);
  EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::Up(), Vector2::Right()), 90);
  EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 4}, 1), Vector2(0, 1));
}

TEST(Vector4, HomogeneousHelpers) {
  const Vector4 p(Vector3(1, 2, 3), 1);
  EXPECT_EQ(p.Xyz(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(Vector4::Dot(p, {1, 1, 1, 1}), 7);
  // Clamped to 1 like Slerp above; without that the result would be three times p.
  EXPECT_EQ(Vector4::Lerp(Vector4::Zero(), p, 3), p);
}

}  // namespace wh

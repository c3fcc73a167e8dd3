/*
 * Checks 4x4 transforms against independent ways of reaching the same answer, such as applying
 * scale, rotation and translation by hand or multiplying by an inverse. Later tests build on the
 * same conventions: column vectors, column-major storage, and an eye space that looks down minus
 * z. The projection tests chain a view matrix with a projection and compare the resulting
 * normalized coordinates. Invalid input is expected to return a fixed matrix and, for projections,
 * to log an error.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Matrix4x4.h"

namespace wh {

namespace {

void ExpectNearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

void ExpectNearVector(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_LT(Vector3::Distance(a, b), tolerance) << fmt::format("{} vs {}", a, b);
}

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// Includes uneven scales and, in the last pose, a mirrored x axis, whose negative determinant an
// inverse must handle.
const Pose kPoses[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
    {{-4, 0.5f, 9}, Quaternion::Euler(30, -45, 10), {2, 0.5f, 3}},
    {{100, -20, 7}, Quaternion::Euler(-80, 170, 200), {0.1f, 5, 1}},
    {{0, 0, 0}, Quaternion::Euler(0, 0, 0), {-1, 1, 1}},
};

}  // namespace

TEST(Matrix4x4, TrsAgreesWithScalingRotatingAndMoving) {
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3f, -2, 5}};
  for (const Pose& pose : kPoses) {
    const Matrix4x4 m = Matrix4x4::TRS(pose.position, pose.rotation, pose.scale);
    for (const Vector3& p : points) {
      // Scale comes first, in the object's own axes, then rotation, then the move. Another order
      // would differ for the poses with uneven scale.
      const Vector3 expected = pose.position + pose.rotation * Vector3::Scale(pose.scale, p);
      ExpectNearVector(m.MultiplyPoint3x4(p), expected);
      ExpectNearVector(m.MultiplyPoint(p), expected);
      // A direction is scaled and rotated but not moved, so the position is missing from this
      // expectation.
      ExpectNearVector(m.MultiplyVector(p), pose.rotation * Vector3::Scale(pose.scale, p));
    }
    // Column-major: the translation is the last column, elements 12..14.
    EXPECT_EQ(m.data()[12], pose.position.x);
    EXPECT_EQ(m.data()[14], pose.position.z);
    EXPECT_EQ(m.GetPosition(), pose.position);
    // Factors apply from right to left, so the scale stands last in the product although it acts
    // first.
    ExpectNearMatrix(m, Matrix4x4::Translate(pose.position) * Matrix4x4::Rotate(pose.rotation) *
                            Matrix4x4::Scale(pose.scale));
  }
}

TEST(Matrix4x4, InverseTimesMatrixIsIdentity) {
  std::vector<Matrix4x4> matrices;
  for (const Pose& pose : kPoses)
    matrices.push_back(Matrix4x4::TRS(pose.position, pose.rotation, pose.scale));
  matrices.push_back(Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000));
  matrices.push_back(Matrix4x4::Ortho(-10, 10, -5, 5, 0.1f, 100));
  Matrix4x4 general;
  // Fills storage column by column, which makes the bottom row 3, 2, 0, 1. An inverse that assumed
  // an affine matrix, with bottom row 0, 0, 0, 1, would fail here.
  const float values[16] = {2, 0, 1, 3, -1, 4, 0, 2, 5, 1, 3, 0, 0, 2, -2, 1};
  for (int i = 0; i < 16; ++i) general.m[i] = values[i];
  matrices.push_back(general);
  for (const Matrix4x4& m : matrices) {
    Matrix4x4 inverse;
    ASSERT_TRUE(m.TryInverse(inverse));
    // Both orders are checked, with a looser tolerance because errors from the inversion and the
    // product add up.
    ExpectNearMatrix(inverse * m, Matrix4x4::Identity(), 1e-3f);
    ExpectNearMatrix(m * inverse, Matrix4x4::Identity(), 1e-3f);
  }
  EXPECT_NEAR(general.Determinant(), general.Transpose().Determinant(), 1e-3f);
  EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24, 1e-4f);
}

TEST(Matrix4x4, SingularMatrixHasNoInverse) {
  // Flattening y to zero makes the determinant 0. TryInverse reports this through its return
  // value, while Inverse has only the zero matrix to signal it.
  const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  Matrix4x4 out = Matrix4x4::Identity();
  EXPECT_FALSE(flat.TryInverse(out));
  EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, ProductAndTransposeFollowColumnVectors) {
  const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 1});
  const Matrix4x4 b = Matrix4x4::TRS({-5, 0, 2}, Quaternion::Euler(0, 90, 0), {3, 3, 3});
  const Vector3 p(0.5f, -1, 2);
  // (a * b) applies b first.
  ExpectNearVector((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
  ExpectNearMatrix((a * b).Transpose(), b.Transpose() * a.Transpose());
  // Indices are row, then column, so element (1, 3) is the w of row 1 and column 3 holds the
  // translation.
  EXPECT_EQ(a.Transpose()(0, 3), a(3, 0));
  EXPECT_EQ(a.GetRow(1).w, a(1, 3));
  EXPECT_EQ(a.GetColumn(3).Xyz(), Vector3(1, 2, 3));
}

TEST(Matrix4x4, CameraViewLooksDownMinusZInEyeSpace) {
  struct Case {
    Vector3 camera;
    Quaternion rotation;
    Vector3 world, eye;
  };
  // A point ahead of the camera gets a negative eye z equal to its distance. In the last row the
  // camera at height 1 looks straight down at height -3, which is 4 ahead and gives -4.
  for (const Case& c : std::initializer_list<Case>{
           {{0, 0, -10}, Quaternion::Identity(), {0, 0, 0}, {0, 0, -10}},
           {{0, 0, 0}, Quaternion::Identity(), {2, 3, 5}, {2, 3, -5}},
           // Turned right a quarter: the world's +x is straight ahead, +z to the left.
           {{0, 0, 0}, Quaternion::Euler(0, 90, 0), {5, 0, 0}, {0, 0, -5}},
           {{0, 0, 0}, Quaternion::Euler(0, 90, 0), {0, 0, 5}, {-5, 0, 0}},
           {{1, 1, 1}, Quaternion::Euler(90, 0, 0), {1, -3, 1}, {0, 0, -4}}}) {
    const Matrix4x4 view = Matrix4x4::CameraView(c.camera, c.rotation);
    ExpectNearVector(view.MultiplyPoint(c.world), c.eye);
    // The view is the inverse of the camera's unscaled pose followed by a z flip. The flip must
    // stand on the left so that it acts last, in eye space.
    ExpectNearMatrix(view, Matrix4x4::Scale({1, 1, -1}) *
                               Matrix4x4::TRS(c.camera, c.rotation, Vector3::One()).Inverse());
  }
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
  const float nearPlane = 0.5f, farPlane = 200, fov = 90, aspect = 2;
  const Matrix4x4 projection = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
  const Matrix4x4 viewProjection =
      projection * Matrix4x4::CameraView({0, 0, 0}, Quaternion::Identity());
  struct Case {
    Vector3 world, ndc;
  };
  // Near maps to depth -1 and far to 1. At distance 10 with aspect 2, half the visible width is
  // 20, so x 20 lands on 1 and x -10 on -0.5.
  for (const Case& c : std::initializer_list<Case>{
           {{0, 0, nearPlane}, {0, 0, -1}},
           {{0, 0, farPlane}, {0, 0, 1}},
           {{0, 10, 10}, {0, 1, 0}},  // fov 90: the top edge is at 45 degrees up
           {{20, 0, 10}, {1, 0, 0}},  // aspect 2: the right edge twice as wide
           {{-10, -5, 10}, {-0.5f, -0.5f, 0}}}) {
    const Vector3 ndc = viewProjection.MultiplyPoint(c.world);
    EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f) << fmt::format("{}", c.world);
    EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f) << fmt::format("{}", c.world);
    // A zero depth in the table means "not compared". Perspective depth is not linear: at distance
    // 10 it is already about 0.905, so those rows are held only to the range below.
    if (c.ndc.z != 0) {
      EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f) << fmt::format("{}", c.world);
    }
    EXPECT_GT(ndc.z, -1.0001f);
    EXPECT_LT(ndc.z, 1.0001f);
  }
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
  const Matrix4x4 ortho = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  ExpectNearVector(ortho.MultiplyPoint({0, 0, 0}), {-1, -1, 0});
  // Minus z is forward here, so with near -1 and far 1 a z of 1 lies on the near plane and maps to
  // -1.
  ExpectNearVector(ortho.MultiplyPoint({800, 600, 1}), {1, 1, -1});
  ExpectNearVector(ortho.MultiplyPoint({400, 150, -1}), {0, -0.5f, 1});
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
  // Eye and target share a height, so the view direction is level and the object's up axis must
  // remain exactly world up.
  const Vector3 eye(3, 2, -4), target(-1, 2, 0);
  const Matrix4x4 m = Matrix4x4::LookAt(eye, target);
  EXPECT_EQ(m.GetPosition(), eye);
  ExpectNearVector(m.MultiplyVector(Vector3::Forward()), (target - eye).Normalized());
  ExpectNearVector(m.MultiplyVector(Vector3::Up()), Vector3::Up());
}

TEST(Matrix4x4, BadProjectionParametersAreReported) {
  Log::SetConsoleEnabled(false);
  LogCapture capture;
  EXPECT_EQ(Matrix4x4::Perspective(60, 1.5f, 0, 100), Matrix4x4::Identity());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "near 0"));
  // Equal left and right leave a box of zero width, which would divide by zero. The identity is
  // returned, and the message names both values.
  EXPECT_EQ(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), Matrix4x4::Identity());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "left 1, right 1"));
  Log::SetConsoleEnabled(true);
}

}  // namespace wh

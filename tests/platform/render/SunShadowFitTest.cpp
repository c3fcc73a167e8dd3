// Where the sun's depth map lies: around the ground just ahead of the eye, deep enough for
// casters towards the sun, and fixed to a grid of whole texels so that shadow edges stay put
// while the camera moves and turns.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SunShadowFit.h"

namespace wh {
namespace {

const Vector3 kSun = Vector3(0.3f, -0.8f, 0.5f).Normalized();

bool InMap(const SunShadowFit& fit, const Vector3& p) {
  const Vector3 t = fit.toTexture.MultiplyPoint(p);
  return t.x > 0 && t.x < 1 && t.y > 0 && t.y < 1 && t.z > 0 && t.z < 1;
}

TEST(SunShadowFitTest, TheMapCoversTheNearViewAndCastersTowardsTheSun) {
  const Vector3 eye(100.0f, 3.0f, -40.0f), forward(0.0f, 0.0f, 1.0f);
  const SunShadowFit fit = SunShadowFit::Fit(eye, forward, kSun, 80.0f, 150.0f, 1024);
  EXPECT_NEAR(fit.texelMetres, 80.0f / 1024.0f, 1e-5f);
  for (const Vector3& ground :
       {Vector3(100, 0, -40), Vector3(100, 0, 20), Vector3(80, 0, -30), Vector3(120, 0, 0)})
    EXPECT_TRUE(InMap(fit, ground)) << ground.x << " " << ground.z;
  EXPECT_FALSE(InMap(fit, Vector3(100, 0, 200)));
  // A roof 40 m above the ground it shades, and depth growing along the light.
  const Vector3 shaded(100, 0, 10);
  EXPECT_TRUE(InMap(fit, shaded - kSun * 50.0f));
  EXPECT_LT(fit.toTexture.MultiplyPoint(shaded - kSun * 5.0f).z,
            fit.toTexture.MultiplyPoint(shaded).z);
}

TEST(SunShadowFitTest, MovingOrTurningTheCameraMovesTheMapByWholeTexels) {
  const int size = 1024;
  const Vector3 point(12.3f, 0.0f, 45.6f);
  const SunShadowFit first = SunShadowFit::Fit({10, 3, 30}, {0, 0, 1}, kSun, 80.0f, 150.0f, size);
  const Vector3 a = first.toTexture.MultiplyPoint(point);
  const struct {
    Vector3 eye, forward;
  } moves[] = {{{10.37f, 3.0f, 30.11f}, {0, 0, 1}},
               {{11.9f, 3.2f, 31.4f}, {0.6f, -0.1f, 0.8f}},
               {{10.0f, 3.0f, 30.0f}, {-1, 0, 0}}};
  for (const auto& m : moves) {
    const SunShadowFit fit = SunShadowFit::Fit(m.eye, m.forward, kSun, 80.0f, 150.0f, size);
    EXPECT_FLOAT_EQ(fit.texelMetres, first.texelMetres);
    const Vector3 b = fit.toTexture.MultiplyPoint(point);
    const float du = (b.x - a.x) * size, dv = (b.y - a.y) * size;
    EXPECT_NEAR(du, std::round(du), 2e-2f) << m.eye.x;
    EXPECT_NEAR(dv, std::round(dv), 2e-2f) << m.eye.x;
  }
}

TEST(SunShadowFitTest, ASunStraightDownOrNoSunStillGivesAMap) {
  for (const Vector3& sun : {Vector3(0, -1, 0), Vector3::Zero()}) {
    const SunShadowFit fit = SunShadowFit::Fit({0, 2, 0}, {0, 0, 1}, sun, 60.0f, 100.0f, 512);
    EXPECT_TRUE(InMap(fit, Vector3(0, 0, 5)));
    EXPECT_TRUE(std::isfinite(fit.toTexture.m[0]));
  }
}

}  // namespace
}  // namespace wh

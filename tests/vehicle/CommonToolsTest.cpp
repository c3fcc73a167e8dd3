#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/CommonTools.h"

namespace wh {
namespace {

TEST(CommonToolsTest, BiasedLerpFollowsTheBiasCurve) {
  struct Case {
    float x, bias, expected;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 0.5f},                           // straight line
      {-0.3f, 0.5f, -0.3f},                         // sign kept
      {0.5f, 0.25f, 0.25f},                         // exponent -log2(0.25) = 2
      {0.5f, 0.75f, 0.75f},                         // mirrored: 1 - (1 - 0.5)^2
      {-0.5f, 0.75f, -0.75f}, {1.5f, 0.25f, 1.0f},  // clamped ends
      {0.0f, 0.25f, 0.0f},    {0.4f, 0.0f, 0.0f},   // degenerate biases
      {0.4f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    BiasLerpContext context;
    EXPECT_NEAR(CommonTools::BiasedLerp(c.x, c.bias, context), c.expected, 1e-4f)
        << "x " << c.x << " bias " << c.bias;
  }
}

TEST(CommonToolsTest, ExponentIsCachedUntilTheBiasChanges) {
  BiasLerpContext context;
  EXPECT_EQ(context.lastBias, -1.0f);
  CommonTools::BiasedLerp(0.5f, 0.25f, context);
  EXPECT_EQ(context.lastBias, 0.25f);
  EXPECT_NEAR(context.lastExponent, 2.0f, 1e-3f);
  // The cache is what is used while the bias stays: a planted exponent shows through.
  context.lastExponent = 3.0f;
  EXPECT_NEAR(CommonTools::BiasedLerp(0.5f, 0.25f, context), 0.125f, 1e-5f);
  // A new bias recomputes; a bias above 0.5 caches its mirror.
  CommonTools::BiasedLerp(0.5f, 0.8f, context);
  EXPECT_FLOAT_EQ(context.lastBias, 1.0f - 0.8f);
  EXPECT_NEAR(context.lastExponent, -std::log2(0.2f), 1e-3f);
}

}  // namespace
}  // namespace wh

// The scene's fog as the shader's mode number and parameters.
#include <gtest/gtest.h>

#include "platform/render/ShaderFog.h"

namespace wh {
namespace {

TEST(ShaderFogTest, ModeNumbersAndParameters) {
  using Mode = RenderSettings::FogMode;
  struct Case {
    bool fog;
    Mode mode;
    int expected;
  } cases[] = {
      {false, Mode::Linear, ShaderFog::kNone},
      {false, Mode::ExponentialSquared, ShaderFog::kNone},
      {true, Mode::Linear, 1},
      {true, Mode::Exponential, 2},
      {true, Mode::ExponentialSquared, 3},
  };
  for (const Case& c : cases) {
    RenderSettings settings;
    settings.fog = c.fog;
    settings.fogMode = c.mode;
    settings.fogColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    settings.fogDensity = 0.05f;
    settings.fogStartDistance = 20.0f;
    settings.fogEndDistance = 150.0f;
    const ShaderFog fog = ShaderFog::From(settings);
    EXPECT_EQ(fog.mode, c.expected) << "fog " << c.fog << ", mode " << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(fog.density, 0.05f);
    EXPECT_FLOAT_EQ(fog.start, 20.0f);
    EXPECT_FLOAT_EQ(fog.end, 150.0f);
    EXPECT_FLOAT_EQ(fog.color.b, 0.3f);
  }
}

}  // namespace
}  // namespace wh

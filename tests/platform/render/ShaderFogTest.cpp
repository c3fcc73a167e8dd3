// The scene's fog as the shader's mode number and parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/ShaderFog.h"

namespace wh {
namespace {

// With fog off the mode is kNone whatever the scene's fog mode says, yet the distances, density
// and colour are still carried over. The expected 1, 2 and 3 are literals, so renumbering the
// constants shows up here.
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

// What the fog hides wholly may be left undrawn: beyond the distance a surface keeps less than
// half a colour step of itself, just inside it more.
TEST(ShaderFogTest, HiddenBeyondIsWhereTheFogLeavesNothingOfASurface) {
  // Half a colour step is 1/510. The linear case reaches it at 600 - 500/510, about 599 m; the
  // exponential one at ln(510) / 0.01, about 623 m; the squared one at sqrt(ln 510) / 0.012, about
  // 208 m.
  const struct {
    int mode;
    float density, start, end;
  } cases[] = {{ShaderFog::kLinear, 0, 100, 600},
               {ShaderFog::kExponential, 0.01f, 0, 0},
               {ShaderFog::kExponentialSquared, 0.012f, 0, 0}};
  // The share of its own colour a surface keeps at distance z. Only the linear branch divides by
  // end - start, so the zeros in the other cases do no harm.
  auto kept = [](const ShaderFog& f, float z) {
    if (f.mode == ShaderFog::kLinear) return std::clamp((f.end - z) / (f.end - f.start), 0.f, 1.f);
    if (f.mode == ShaderFog::kExponential) return std::exp(-f.density * z);
    return std::exp(-(f.density * z) * (f.density * z));
  };
  for (const auto& c : cases) {
    ShaderFog fog;
    fog.mode = c.mode;
    fog.density = c.density;
    fog.start = c.start;
    fog.end = c.end;
    const float d = fog.HiddenBeyond();
    EXPECT_LE(kept(fog, d * 1.001f), 1.0f / 510.0f) << c.mode;
    EXPECT_GT(kept(fog, d * 0.98f), 1.0f / 510.0f) << c.mode;
  }
  // A default fog hides nothing, so no distance is far enough to skip drawing.
  EXPECT_TRUE(std::isinf(ShaderFog().HiddenBeyond()));
}

}  // namespace
}  // namespace wh

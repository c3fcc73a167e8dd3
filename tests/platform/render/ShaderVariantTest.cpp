// Which mesh shader build a draw uses: the smallest one holding its lights, keys that name one
// build each, and the defines that select it.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/ShaderVariant.h"

namespace wh {
namespace {

TEST(ShaderVariantTest, LightCountsRoundUpToABuildThatHoldsThem) {
  const struct { int count, size; } cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {8, 8}, {9, 8}};
  for (const auto& c : cases) EXPECT_EQ(ShaderVariant::LightSize(c.count), c.size) << c.count;
}

TEST(ShaderVariantTest, ForPicksTheSmallestBuild) {
  // Unlit surfaces loop over no lights whatever reaches them.
  const ShaderVariant unlit = ShaderVariant::For(false, true, 2, 5);
  EXPECT_FALSE(unlit.lit);
  EXPECT_TRUE(unlit.textured);
  EXPECT_EQ(unlit.fogMode, 2);
  EXPECT_EQ(unlit.lights, 0);
  EXPECT_EQ(ShaderVariant::For(true, false, 1, 3).lights, 3);
  EXPECT_EQ(ShaderVariant::For(true, false, 1, 12).lights, 8);
  // A fog mode the shader does not know draws without fog.
  EXPECT_EQ(ShaderVariant::For(true, false, 7, 0).fogMode, 0);
  EXPECT_EQ(ShaderVariant::For(true, false, -1, 0).fogMode, 0);
  EXPECT_FALSE(ShaderVariant::For(true, true, 3, 8).allFeatures);
}

TEST(ShaderVariantTest, EveryKeyNamesOneBuildAndComesBack) {
  std::set<std::string> defines;
  for (int key = 0; key < ShaderVariant::kCount; ++key) {
    const ShaderVariant v = ShaderVariant::FromKey(key);
    EXPECT_EQ(v.Key(), key);
    defines.insert(v.Defines());
  }
  EXPECT_EQ(defines.size(), static_cast<size_t>(ShaderVariant::kCount));
  EXPECT_EQ(ShaderVariant::AllFeatures().Key(), ShaderVariant::kAllFeaturesKey);
  const ShaderVariant v = ShaderVariant::For(true, false, 3, 2);
  EXPECT_EQ(ShaderVariant::FromKey(v.Key()).Defines(),
            "#define LIT 1\n#define TEXTURED 0\n#define FOG_MODE 3\n#define MAX_LIGHTS 2\n"
            "#define INSTANCED 0\n#define SHADOWED 0\n#define GLOW 0\n#define REFLECTIVE 0\n");
  // Shadows and reflection need lighting, glow a texture; the reference build takes none.
  const ShaderVariant unlit = ShaderVariant::For(false, false, 0, 0).With(true, true, true, true);
  EXPECT_TRUE(unlit.instanced);
  EXPECT_FALSE(unlit.shadowed || unlit.glow || unlit.reflective);
  const ShaderVariant lit = ShaderVariant::For(true, true, 0, 0).With(false, true, true, true);
  EXPECT_TRUE(lit.shadowed && lit.glow && lit.reflective);
  EXPECT_EQ(ShaderVariant::FromKey(lit.Key()).Defines(), lit.Defines());
  EXPECT_EQ(ShaderVariant::AllFeatures().With(true, true, true, true).Key(),
            ShaderVariant::kAllFeaturesKey);
  EXPECT_EQ(ShaderVariant::AllFeatures().Defines(),
            "#define ALL_FEATURES 1\n#define MAX_LIGHTS 8\n");
}

}  // namespace
}  // namespace wh

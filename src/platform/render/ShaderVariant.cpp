/*
 * Describes one build of a shader as a small value that converts to an integer key, back again,
 * and to preprocessor text. For() picks the base from lighting, texture, fog and light count, and
 * With() adds the features that base can support. Key() and FromKey() mirror each other, so a
 * change to the packing in one must be made in the other.
 */
#include "platform/render/ShaderVariant.h"

#include <fmt/format.h>

namespace wh {
namespace {

int SizeIndex(int lights) {
  for (int i = 0; i < ShaderVariant::kLightSizeCount; ++i)
    if (ShaderVariant::kLightSizes[i] == lights) return i;
  return ShaderVariant::kLightSizeCount - 1;
}

}  // namespace

int ShaderVariant::LightSize(int count) {
  for (int size : kLightSizes)
    if (count <= size) return size;
  return kLightSizes[kLightSizeCount - 1];
}

ShaderVariant ShaderVariant::For(bool lit, bool textured, int fogMode, int lightsReaching) {
  ShaderVariant v;
  v.lit = lit;
  v.textured = textured;
  v.fogMode = fogMode >= 0 && fogMode < kFogModes ? fogMode : 0;
  v.lights = lit ? LightSize(lightsReaching) : 0;
  return v;
}

ShaderVariant ShaderVariant::With(bool instanced_, bool shadowed_, bool glow_,
                                  bool reflective_) const {
  ShaderVariant v = *this;
  // Key() ignores the flags of this build, so setting them would make unequal values share a key.
  if (allFeatures) return v;
  v.instanced = instanced_;
  v.shadowed = shadowed_ && lit;
  // Dropping flags that cannot apply keeps draws that need the same program on the same key.
  v.glow = glow_ && textured;
  v.reflective = reflective_ && lit;
  return v;
}

ShaderVariant ShaderVariant::AllFeatures() {
  ShaderVariant v;
  v.allFeatures = true;
  v.lit = true;
  v.textured = true;
  v.lights = LightChoice::kMaxLights;
  return v;
}

int ShaderVariant::Key() const {
  if (allFeatures) return kAllFeaturesKey;
  const int flags =
      (instanced ? 1 : 0) | (shadowed ? 2 : 0) | (glow ? 4 : 0) | (reflective ? 8 : 0);
  // Mixed-radix packing, with lit as the lowest digit. Lit, textured, fog mode 3 and 2 lights give
  // (2 * 4 + 3) = 11, then 23, then 47; shifted by four flag bits with shadowed set, the key is
  // 754.
  const int base =
      ((SizeIndex(lights) * kFogModes + fogMode) * 2 + (textured ? 1 : 0)) * 2 + (lit ? 1 : 0);
  return (base << kFlagCount) | flags;
}

ShaderVariant ShaderVariant::FromKey(int key) {
  if (key == kAllFeaturesKey) return AllFeatures();
  ShaderVariant v;
  v.instanced = (key & 1) != 0;
  v.shadowed = (key & 2) != 0;
  v.glow = (key & 4) != 0;
  v.reflective = (key & 8) != 0;
  key >>= kFlagCount;
  // Digits come off in the reverse of the order Key() added them: 47 is odd so lit, 23 is odd so
  // textured, and 11 splits into fog mode 3 and size index 2.
  v.lit = key % 2 != 0;
  key /= 2;
  v.textured = key % 2 != 0;
  key /= 2;
  v.fogMode = key % kFogModes;
  v.lights = kLightSizes[key / kFogModes];
  return v;
}

std::string ShaderVariant::Defines() const {
  if (allFeatures) return fmt::format("#define ALL_FEATURES 1\n#define MAX_LIGHTS {}\n", lights);
  return fmt::format(
      "#define LIT {}\n#define TEXTURED {}\n#define FOG_MODE {}\n#define MAX_LIGHTS {}\n"
      "#define INSTANCED {}\n#define SHADOWED {}\n#define GLOW {}\n#define REFLECTIVE {}\n",
      lit ? 1 : 0, textured ? 1 : 0, fogMode, lights, instanced ? 1 : 0, shadowed ? 1 : 0,
      glow ? 1 : 0, reflective ? 1 : 0);
}

}  // namespace wh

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
  return ((SizeIndex(lights) * kFogModes + fogMode) * 2 + (textured ? 1 : 0)) * 2 + (lit ? 1 : 0);
}

ShaderVariant ShaderVariant::FromKey(int key) {
  if (key == kAllFeaturesKey) return AllFeatures();
  ShaderVariant v;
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
      "#define LIT {}\n#define TEXTURED {}\n#define FOG_MODE {}\n#define MAX_LIGHTS {}\n",
      lit ? 1 : 0, textured ? 1 : 0, fogMode, lights);
}

}  // namespace wh

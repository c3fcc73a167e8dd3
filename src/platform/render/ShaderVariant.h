// Which build of the mesh shader a draw needs. On a software rasteriser every feature compiled
// into a shader costs per pixel or per vertex even when a uniform switches it off, so each
// combination of lighting, texture, fog mode, number of point and spot lights (0 to 8), instanced
// matrices, the sun's shadow, glowing texels and sky reflection is its own program, compiled
// when first needed; a scene uses a dozen or so. Light counts could
// round up to fewer sizes (spare slots light nothing), but at night every light saved on the
// road's pixels is worth more than the programs saved. Pure: the GL side compiles what
// Defines() says.
#pragma once

#include <string>

#include "platform/render/LightChoice.h"

namespace wh {

struct ShaderVariant {
  // The light counts a program is built for.
  static constexpr int kLightSizes[] = {0, 1, 2, 3, 4, 5, 6, 7, LightChoice::kMaxLights};
  static constexpr int kLightSizeCount = 9;
  static constexpr int kFogModes = 4;
  // The on/off features after lighting, texture, fog and lights, one bit each.
  static constexpr int kFlagCount = 4;
  // Every key from 0 to kCount - 1 is one program; the last is the all-features build.
  static constexpr int kCount = (2 * 2 * kFogModes * kLightSizeCount << kFlagCount) + 1;
  static constexpr int kAllFeaturesKey = kCount - 1;

  bool allFeatures = false;
  bool lit = false;
  bool textured = false;
  int fogMode = 0;
  // Lights the program loops over: one of kLightSizes.
  int lights = 0;
  // Model matrices come per copy from instance attributes instead of a uniform.
  bool instanced = false;
  // The sun's light is looked up in its shadow map (lit builds only).
  bool shadowed = false;
  // The main texture's alpha marks texels that glow in the dark (textured builds only).
  bool glow = false;
  // The surface mirrors the sky's gradient and the sun (lit builds only).
  bool reflective = false;

  // The smallest build for a draw. `lightsReaching` is how many lights reach the draw; unlit
  // draws need none. A fog mode out of range counts as no fog.
  static ShaderVariant For(bool lit, bool textured, int fogMode, int lightsReaching);
  // The same build with the features that apply set: shadows and reflection need lighting,
  // glow a texture.
  ShaderVariant With(bool instanced, bool shadowed, bool glow, bool reflective) const;
  // One program with every feature switched by uniforms at run time (the slow reference).
  static ShaderVariant AllFeatures();
  // The smallest light size holding `count` lights (counts above the largest take the largest).
  static int LightSize(int count);

  int Key() const;
  static ShaderVariant FromKey(int key);
  // The preprocessor lines that select this build, put after the shader's #version line.
  std::string Defines() const;
};

}  // namespace wh

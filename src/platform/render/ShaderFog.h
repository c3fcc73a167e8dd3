// The scene's fog as the mesh shader reads it: a mode number (0 none, 1 linear, 2 exponential,
// 3 exponential squared), the colour, and density, start and end distance in one vector.
#pragma once

#include "platform/core/Color.h"
#include "platform/render/RenderSettings.h"

namespace wh {

struct ShaderFog {
  enum Mode : int { kNone = 0, kLinear = 1, kExponential = 2, kExponentialSquared = 3 };

  int mode = kNone;
  Color color;
  float density = 0.0f;
  float start = 0.0f;
  float end = 0.0f;

  static ShaderFog From(const RenderSettings& settings);
  // The distance beyond which the fog leaves less than half a colour step (1/510) of a
  // surface, so the frame shows the fog's colour alone there; infinite without fog.
  float HiddenBeyond() const;
};

}  // namespace wh

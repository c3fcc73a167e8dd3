// Scene-wide look: ambient light, fog, the sky's colours and which directional light is the
// sun (or moon). DayLook() and NightLook() are the two times of day the game switches between.
#pragma once

#include "platform/core/Color.h"

namespace wh {

class Light;

struct RenderSettings {
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  Color ambientLight{0.45f, 0.48f, 0.55f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.6f, 0.68f, 0.78f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  // The sky a Skybox camera clears to: a gradient from the horizon up to the zenith, and the
  // colour below the horizon.
  Color skyZenithColor{0.22f, 0.45f, 0.85f, 1.0f};
  Color skyHorizonColor{0.62f, 0.76f, 0.92f, 1.0f};
  Color skyGroundColor{0.35f, 0.36f, 0.34f, 1.0f};
  // The directional light that lights everything; null uses the first enabled one.
  Light* sun = nullptr;
  // The sun casts shadows through one depth map over the view near the camera (`shadowDistance`
  // metres ahead); off at night, when lamps light the ground instead.
  bool sunShadows = true;
  float shadowDistance = 80.0f;

  static RenderSettings DayLook();
  static RenderSettings NightLook();
  // The settings of the current engine's render world.
  static RenderSettings& Current();
};

}  // namespace wh

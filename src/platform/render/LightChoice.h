// The point and spot lights one camera draws with. The mesh shader takes at most kMaxLights, so
// a camera keeps those whose reach comes nearest its eye (distance to the light minus its
// range), packed as the shader's uniform arrays read them. Reads the lights, changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Vector3.h"
#include "platform/render/Frustum.h"

namespace wh {

class Light;

struct LightChoice {
  static constexpr int kMaxLights = 8;
  // Cone value of a point light: below any cosine, so the shader draws no cone.
  static constexpr float kNoCone = -2.0f;

  int count = 0;
  Light* chosen[kMaxLights] = {};
  float position[kMaxLights * 3] = {};
  float direction[kMaxLights * 3] = {};
  // Colour times intensity.
  float color[kMaxLights * 3] = {};
  float range[kMaxLights] = {};
  // Cosine of half a spot light's cone; kNoCone for a point light.
  float spotCos[kMaxLights] = {};

  // Skips directional lights, lights without range and lights that are not active and enabled.
  static LightChoice Nearest(const std::vector<Light*>& lights, const Vector3& eye);
  Vector3 Position(int i) const;
  // Range with a little to spare, for the tests below.
  float Reach(int i) const;

  // Bit i is set when chosen light i may light some point of `bounds`. A light's reach ends
  // at its range, so a draw outside it can leave the light out and look the same; the test
  // errs towards keeping a light.
  uint32_t ReachMask(const Bounds& bounds) const;
  // Bit i is set unless chosen light i's reach lies wholly outside the view volume: a light
  // that reaches no point the camera can see changes no pixel of it.
  uint32_t SeenMask(const Frustum& view) const;
};

}  // namespace wh

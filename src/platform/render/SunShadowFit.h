// Where the sun's shadow map lies: a square seen along the sun's direction around the part of
// the view nearest the eye, deep enough to take casters standing between the sun and the
// ground. The square keeps its size whatever the camera does and its centre moves in whole
// texels of the map, so shadow edges stay put while the camera moves and turns. Pure.
#pragma once

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"

namespace wh {

struct SunShadowFit {
  // World to the map's clip space (x, y and depth in -1..1), for drawing the casters.
  Matrix4x4 lightViewProj;
  // World to the map's texture space (0..1), for looking the depth up.
  Matrix4x4 toTexture;
  // Metres of world per texel.
  float texelMetres = 0.0f;

  // `sunDir` is the way the sunlight travels (need not be unit length); `distance` how far
  // ahead of the eye the map reaches; `casterReach` how far towards the sun beyond the covered
  // ground casters may stand; `mapSize` texels along a side. A zero sun direction or a
  // non-positive size gives the map of a sun straight overhead.
  static SunShadowFit Fit(const Vector3& eye, const Vector3& viewForward, const Vector3& sunDir,
                          float distance, float casterReach, int mapSize);
};

}  // namespace wh

// A small scene that shows every kind of drawing the engine does: ground, a road, boxes and
// cylinders, lights, flares, particles, a route line and a minimap camera. By day it is the
// fixture of the screenshot test and the frame-time benchmark; by night it shows the lights.
#pragma once

namespace wh {

class Scene;
inline constexpr const char* kLookBookSceneName = "LookBook";
inline constexpr const char* kLookBookNightSceneName = "LookBookNight";

void BuildLookBookScene(Scene& scene);
void BuildLookBookNightScene(Scene& scene);

}  // namespace wh

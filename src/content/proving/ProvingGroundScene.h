// The proving ground: a lap of road with a straight and braking zone, a banked turn, a cone
// slalom, a ramp, kerbs, grass, gravel, buildings and street lights, by day or night, dry or
// in rain as the level selection says.
#pragma once

namespace wh {

class Scene;

inline constexpr const char* kProvingGroundSceneName = "ProvingGround";

void BuildProvingGroundScene(Scene& scene);

}  // namespace wh

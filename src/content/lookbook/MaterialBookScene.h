// The shared surfaces side by side under the driving grounds' sky: strips of asphalt (dry or
// wet), lane marking, pavement, kerb, grass, dirt, gravel, rock and water, and four facades with
// glass panes and a roof, seen from a driver's height. By day, at night (lit windows) and in
// rain (the wet road mirrors the sky).
#pragma once

namespace wh {

class Scene;
inline constexpr const char* kMaterialBookSceneName = "MaterialBook";
inline constexpr const char* kMaterialBookNightSceneName = "MaterialBookNight";
inline constexpr const char* kMaterialBookRainSceneName = "MaterialBookRain";

void BuildMaterialBookScene(Scene& scene);
void BuildMaterialBookNightScene(Scene& scene);
void BuildMaterialBookRainScene(Scene& scene);

}  // namespace wh

// Looking at the city outside the game flow: "CityPreview" puts a bus on the first free-drive
// start with traffic around it and a camera behind it; "CityPreviewAerial" looks over the town
// from above. Both follow --time and --weather.
#pragma once

namespace wh {

class Scene;

inline constexpr const char* kCityPreviewSceneName = "CityPreview";
inline constexpr const char* kCityPreviewAerialSceneName = "CityPreviewAerial";

void BuildCityPreviewScene(Scene& scene);
void BuildCityPreviewAerialScene(Scene& scene);

}  // namespace wh

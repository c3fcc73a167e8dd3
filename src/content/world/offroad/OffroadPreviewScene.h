// A look at the off-road map: the world by day ("OffroadPreview", or as --time and --weather
// say) or night ("OffroadPreviewNight"), a bus at one of the free-drive starts (picked by --seed)
// with traffic about, and a camera behind it.
#pragma once

namespace wh {

class Scene;

inline constexpr const char* kOffroadPreviewSceneName = "OffroadPreview";
inline constexpr const char* kOffroadPreviewNightSceneName = "OffroadPreviewNight";
// From high over the river, for the lie of the land.
inline constexpr const char* kOffroadPreviewAerialSceneName = "OffroadPreviewAerial";

void BuildOffroadPreviewScene(Scene& scene);
void BuildOffroadPreviewNightScene(Scene& scene);
void BuildOffroadPreviewAerialScene(Scene& scene);

}  // namespace wh

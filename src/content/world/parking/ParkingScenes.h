// The parking grounds' scenes: the environment scenes "ParkingSceneDay" and "ParkingSceneNight"
// (sky and weather look, the grounds, and whatever the parking mode adds through the hook), and
// the previews for screenshots: "ParkingPreview" (by day, or as --time and --weather say),
// "ParkingPreviewNight" and "ParkingPreviewAerial", each showing the level --mode and --level
// pick (a bus parking level when the mode is not a parking one) with a bus at its start.
#pragma once

#include <functional>

#include "content/world/parking/ParkingLevelLayout.h"

namespace wh {

class Engine;
class GameObject;

inline constexpr const char* kParkingPreviewSceneName = "ParkingPreview";
inline constexpr const char* kParkingPreviewNightSceneName = "ParkingPreviewNight";
inline constexpr const char* kParkingPreviewAerialSceneName = "ParkingPreviewAerial";

// What an environment scene holds once built, for the parking mode to add its start-up object.
struct ParkingEnvironment {
  GameObject* root = nullptr;
  GameObject* sky = nullptr;
  GameObject* grounds = nullptr;
  const ParkingMap* map = nullptr;
};
using ParkingEnvironmentHook = std::function<void(ParkingEnvironment&)>;

// Registers the two environment scenes (calling `hook`, when given, at the end of each build)
// and the three previews.
void RegisterParkingScenes(Engine& engine, ParkingEnvironmentHook hook = nullptr);

}  // namespace wh

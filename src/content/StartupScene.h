// The first scene of the build order.
#pragma once

namespace wh {

class Scene;
inline constexpr const char* kStartupSceneName = "Startup";
void BuildStartupScene(Scene& scene);

}  // namespace wh

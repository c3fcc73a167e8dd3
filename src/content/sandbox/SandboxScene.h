// A small fixture scene for scripted runs of the engine itself: a lamp switched by a key or a
// console command, and a ticker that logs on game-time and real-time waits.
#pragma once

namespace wh {

class Scene;
inline constexpr const char* kSandboxSceneName = "Sandbox";
void BuildSandboxScene(Scene& scene);

}  // namespace wh

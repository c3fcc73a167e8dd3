// The build order: the start-up scene first, then the game's scenes, then the fixture scenes
// that tests and reviewers use.
#include "content/GameContent.h"

#include "content/StartupScene.h"
#include "content/sandbox/SandboxScene.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"
#include "platform/physics/PhysicsScriptProbes.h"

namespace wh {

void RegisterGameContent(Engine& engine) {
  SceneManager& scenes = engine.Scenes();
  scenes.Register(kStartupSceneName, BuildStartupScene);
  scenes.Register(kSandboxSceneName, BuildSandboxScene);
}

void RegisterScriptExtensions(ScriptRunner& runner) { RegisterPhysicsScriptProbes(runner); }

}  // namespace wh

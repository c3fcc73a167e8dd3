// The build order: the start-up scene first, then the game's scenes, then the fixture scenes
// that tests and reviewers use.
#include "content/GameContent.h"

#include "content/StartupScene.h"
#include "content/audio/AudioCheckScene.h"
#include "content/sandbox/SandboxScene.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"

namespace wh {

void RegisterGameContent(Engine& engine) {
  SceneManager& scenes = engine.Scenes();
  scenes.Register(kStartupSceneName, BuildStartupScene);
  scenes.Register(kSandboxSceneName, BuildSandboxScene);
  scenes.Register(kAudioCheckSceneName, BuildAudioCheckScene);
}

void RegisterScriptExtensions(ScriptRunner& runner) {
  (void)runner;
}

}  // namespace wh

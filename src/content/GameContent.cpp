// The build order: the start-up scene first, then the game's scenes, then the fixture scenes
// that tests and reviewers use.
#include "content/GameContent.h"

#include "content/StartupScene.h"
#include "content/gallery/WidgetGalleryScene.h"
#include "content/level/GamePlayHostScene.h"
#include "content/menu/ProvisionalMainMenu.h"
#include "game/GameScenes.h"
#include "content/audio/AudioCheckScene.h"
#include "content/sandbox/SandboxScene.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptRunner.h"
#include "platform/ui/UiScriptCommands.h"

namespace wh {

void RegisterGameContent(Engine& engine) {
  SceneManager& scenes = engine.Scenes();
  scenes.Register(kStartupSceneName, BuildStartupScene);
  scenes.Register(GameScenes::kMainMenu, BuildProvisionalMainMenu);
  RegisterGamePlayScenes(engine);
  scenes.Register(kSandboxSceneName, BuildSandboxScene);
  scenes.Register(kWidgetGallerySceneName, BuildWidgetGalleryScene);
  scenes.Register(kAudioCheckSceneName, BuildAudioCheckScene);
}

void RegisterScriptExtensions(ScriptRunner& runner) { RegisterUiScriptExtensions(runner); }

}  // namespace wh

// The start-up scene announces the game and hands over to the main menu.
#include "content/StartupScene.h"

#include "content/audio/SoundManagerPrefab.h"
#include "platform/core/Engine.h"

namespace wh {
namespace {

// Announces the game and hands over to the next scene of the build order (the main menu).
class StartupHandOver : public Behaviour {
 protected:
  void Start() override {
    Log::Info("Wheelhaven {} started", WHEELHAVEN_VERSION);
    StartRoutine(HandOver());
  }

 private:
  Routine HandOver() {
    co_await WaitForSecondsRealtime(0.5);
    Engine::Current().Scenes().LoadSceneAsync(1);
  }
};

}  // namespace

void BuildStartupScene(Scene&) {
  BuildSoundManager();
  GameObject* root = GameObject::Create("Startup");
  root->AddComponent<StartupHandOver>();
}

}  // namespace wh

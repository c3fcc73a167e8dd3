// The start-up scene announces the game and hands over to the main menu.
#include "content/StartupScene.h"

#include "content/ads/AdsManagerObjects.h"
#include "content/audio/SoundManagerPrefab.h"
#include "platform/core/Engine.h"
#include "services/AnalyticsInitializer.h"

namespace wh {
namespace {

// Announces the game; the advertising manager hands over to the next scene of the build order
// (the main menu) once consent and the ads SDK allow.
class StartupHandOver : public Behaviour {
 protected:
  void Start() override { Log::Info("Wheelhaven {} started", WHEELHAVEN_VERSION); }
};

}  // namespace

void BuildStartupScene(Scene&) {
  BuildSoundManager();
  GameObject* root = GameObject::Create("Startup");
  root->AddComponent<StartupHandOver>();
  BuildAdsManagerObjects();
  GameObject::Create("AnalyticsInitializer")->AddComponent<AnalyticsInitializer>();
}

}  // namespace wh

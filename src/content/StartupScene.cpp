// For now the start-up scene only announces itself; the advertising manager and the hand-over
// to the main menu join it as those are built.
#include "content/StartupScene.h"

#include "platform/core/Engine.h"

namespace wh {
namespace {

class StartupAnnouncer : public Behaviour {
 protected:
  void Start() override { Log::Info("Wheelhaven {} started", WHEELHAVEN_VERSION); }
};

}  // namespace

void BuildStartupScene(Scene&) {
  GameObject* root = GameObject::Create("Startup");
  root->AddComponent<StartupAnnouncer>();
}

}  // namespace wh

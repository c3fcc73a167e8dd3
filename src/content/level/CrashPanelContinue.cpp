#include "content/level/CrashPanelContinue.h"

#include "content/level/LevelPanelStyle.h"
#include "content/ui/UiFactory.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "state/GameScenes.h"

namespace wh {

using namespace level_style;

bool GrantContinueOnCrash() {
  Scene* scene = Engine::Current().Scenes().GetSceneByName(GameScenes::kParkingScenesManager);
  if (!scene || !scene->IsLoaded()) return false;
  ParkingModeGPManager* manager = ParkingModeGPManager::Instance();
  if (!manager) return false;
  manager->ContinueOnVehicleCrashAsReward();
  return true;
}

void BuildCrashPanelContinue(GameObject* crashPanel) {
  ui::MakeText("Offer", crashPanel, "WATCH AN AD TO CONTINUE FROM HERE",
               At(0.5f, 0.5f, 0, 60, 820, 60), 36);
  ui::MakeButton(
      "ContinueOnCrash", crashPanel, "CONTINUE", At(0.5f, 0.5f, 0, -60, 360, 110),
      [] { Log::Info("Continue on crash: no rewarded advertisement can be shown in this build"); },
      Color(0.2f, 0.65f, 0.3f, 1.0f));
}

void RegisterCrashContinueCommands() {
  Engine::Current().GetConsole().Register(
      "parking.continue", "grants the continue-on-crash reward of a parking level",
      [](const std::vector<std::string>&) {
        if (!GrantContinueOnCrash()) return ConsoleResult{false, "no parking level is running"};
        return ConsoleResult{true, "continued after the crash"};
      });
}

}  // namespace wh

/*
 * Puts the rewarded continue button on the crash panel and registers a console command that grants
 * the same reward without a click. The two meet in the ContinueOnCrash reward type: the button
 * carries it in a component, the command passes it to the reward handler.
 */
#include "content/level/CrashPanelContinue.h"

#include "content/level/LevelPanelStyle.h"
#include "content/ui/UiFactory.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "services/MyRewardType.h"
#include "services/RewardConsoleCommands.h"
#include "services/RewardHandler.h"
#include "state/GameScenes.h"

namespace wh {

using namespace level_style;

void BuildCrashPanelContinue(GameObject* crashPanel) {
  ui::MakeText("Offer", crashPanel, "WATCH AN AD TO CONTINUE FROM HERE",
               At(0.5f, 0.5f, 0, 60, 820, 60), 36);
  Button* button =
      ui::MakeButton("ContinueOnCrash", crashPanel, "CONTINUE", At(0.5f, 0.5f, 0, -60, 360, 110),
                     nullptr, Color(0.2f, 0.65f, 0.3f, 1.0f));
  // The button is built with a null callback, so this component alone says which reward it offers.
  auto* reward = button->gameObject->AddComponent<MyRewardType>();
  reward->MyRewardtype = MyRewardType::RewardType::ContinueOnCrash;
  reward->_stopTimeOnClick = true;
}

void RegisterCrashContinueCommands() {
  Engine::Current().GetConsole().Register(
      "parking.continue", "grants the continue-on-crash reward of a parking level",
      [](const std::vector<std::string>&) {
        // Both the loaded scene and a live manager are required; otherwise the command fails
        // before it touches the reward handler.
        Scene* scene = Engine::Current().Scenes().GetSceneByName(GameScenes::kParkingScenesManager);
        if (!scene || !scene->IsLoaded() || !ParkingModeGPManager::Instance())
          return ConsoleResult{false, "no parking level is running"};
        // As the crash panel's button and a watched advertisement would.
        RewardHandler* handler = RewardHandler::Instance();
        // With a reward already in progress, or no handler, no new offer is made, but the grant
        // below still runs and its result is the command's answer.
        if (handler && !handler->_rewardInProgress)
          handler->HandleReward(MyRewardType::RewardType::ContinueOnCrash, 0, true,
                                MyRewardType::InfoPanelPosition::Centre);
        return GrantRunningReward({MyRewardType::RewardType::ContinueOnCrash});
      });
}

}  // namespace wh

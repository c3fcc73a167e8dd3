// The level's host scene as the stops use it: hiding the driving HUD at a stop leaves the door
// button to the player, under the panels that cover the view.
#include <gtest/gtest.h>

#include "content/level/GamePlayHostScene.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_MobileButtons.h"

namespace wh {
namespace {

TEST(GamePlayHostSceneTest, TheDoorButtonStaysWhileTheDrivingHudIsHiddenAtAStop) {
  Log::SetConsoleEnabled(false);
  MainMenuManager::ResetSelection();
  Engine engine;
  RegisterGamePlayScenes(engine);
  engine.Scenes().LoadSceneNow("GamePlayScenesManager");
  engine.RunFor(1.0);
  GamePlayManager* manager = GamePlayManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->UpdateUIOnTerminal(false);
  ASSERT_FALSE(manager->_uiCanvas->ActiveInHierarchy());
  Torv_MobileButtons* controls = Torv_MobileButtons::Instance();
  ASSERT_NE(controls, nullptr);
  controls->ActiveBusDoorBtn(true);
  GameObject* door = controls->BusDoorBtn.Get();
  EXPECT_TRUE(door->ActiveInHierarchy());
  // Drawn before the pause, fail and complete panels, which hide it.
  Transform* canvas = door->transform->Parent();
  ASSERT_NE(canvas->Find("PausePanel"), nullptr) << "the door button is not on the level canvas";
  EXPECT_LT(door->transform->GetSiblingIndex(),
            manager->_uiCanvas->transform->GetSiblingIndex() + 2);
  EXPECT_LT(door->transform->GetSiblingIndex(), canvas->Find("PausePanel")->GetSiblingIndex());
  MainMenuManager::ResetSelection();
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh

// The level's host scene as the stops use it: hiding the driving HUD at a stop leaves the door
// button to the player, under the panels that cover the view.
#include <gtest/gtest.h>

#include <utility>

#include "content/level/GamePlayHostScene.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "state/MainMenuManager.h"
#include "transport/PickDropScenesUIManager.h"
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

// The stops and passengers belong to the pick-and-drop modes, the skill and fuel to them and the
// parking modes; free drive keeps the speed alone, and its throttle burns no fuel that nothing
// would show.
TEST(GamePlayHostSceneTest, EachDrivingModeShowsOnlyTheHudPartsItUses) {
  using Modes = UiModeSelection::Modes;
  Log::SetConsoleEnabled(false);
  for (const Modes mode :
       {Modes::CityPickDrop, Modes::OffroadPickDrop, Modes::CityFreeDrive, Modes::OffroadFreeDrive,
        Modes::BusParking, Modes::SteeringOnlyParking}) {
    SCOPED_TRACE(std::string(UiModeSelection::Name(mode)));
    MainMenuManager::ResetSelection();
    MainMenuManager::SelectedMode = mode;
    const bool pickDrop = UiModeSelection::IsPickDrop(mode);
    const bool gauges = !UiModeSelection::IsFreeDrive(mode);
    Engine engine;
    RegisterGamePlayScenes(engine);
    engine.Scenes().LoadSceneNow("GamePlayScenesManager");
    engine.RunFor(1.0);
    GameObject* hud = GameObject::Find("LevelCanvas/HUD");
    ASSERT_NE(hud, nullptr);
    Transform* speed = hud->transform->Find("PickDropStrip/Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->gameObject->ActiveInHierarchy());
    const std::pair<const char*, bool> parts[] = {{"PickDropStrip/Stops", pickDrop},
                                                  {"PickDropStrip/Passengers", pickDrop},
                                                  {"Gauges/Skill", gauges},
                                                  {"Gauges/FuelBar", gauges}};
    for (const auto& [part, expected] : parts) {
      Transform* shown = hud->transform->Find(part);
      EXPECT_EQ(shown && shown->gameObject->ActiveInHierarchy(), expected) << part;
    }
    PickDropScenesUIManager* display = PickDropScenesUIManager::Instance();
    ASSERT_NE(display, nullptr);
    const float before = display->GetFuelBarValue();
    display->UpdateFuelBar(-0.1f);
    EXPECT_EQ(display->GetFuelBarValue() < before, gauges);
  }
  MainMenuManager::ResetSelection();
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace wh

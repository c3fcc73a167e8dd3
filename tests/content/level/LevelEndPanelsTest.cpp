// The level's end as built for play: the complete panel's reveal (rows in order, with their
// sounds, while the clock stands still), the doubled reward, the free-drive panel, and the
// tutorial's camera page on the real driving controls.
#include <gtest/gtest.h>

#include "content/level/GamePlayHostScene.h"
#include "game/CompleteLevelPanelScript.h"
#include "game/GamePlayManager.h"
#include "game/GpTutorial.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "state/MainMenuManager.h"
#include "support/RecordingPanelSounds.h"
#include "transport/PickDropScenesUIManager.h"
#include "vehicle/Torv_MobileButtons.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;

using RecordingSounds = test::RecordingPanelSounds;

// Fixture for tests of a finished level. A test calls StartLevel first, which fills the pointers
// below; CompleteToThePanel then ends that level and stops with the complete panel up.
class LevelEndPanelsTest : public ::testing::Test {
 protected:
  void StartLevel(Modes mode) {
    Log::SetConsoleEnabled(false);
    // The reset comes before the mode is set, as it would otherwise wipe the choice; both precede
    // the load, so the scene is built for this mode.
    MainMenuManager::ResetSelection();
    MainMenuManager::SelectedMode = mode;
    RegisterGamePlayScenes(engine);
    engine.Scenes().LoadSceneNow("GamePlayScenesManager");
    engine.RunFor(2.0);
    manager = GamePlayManager::Instance();
    ASSERT_NE(manager, nullptr);
    panel = manager->_completePanel.Get();
    script = panel->GetComponent<CompleteLevelPanelScript>();
    ASSERT_NE(script, nullptr);
  }
  // The selection and the console switch are static, so they outlive the fixture and would carry
  // over into the next test.
  void TearDown() override {
    MainMenuManager::ResetSelection();
    Log::SetConsoleEnabled(true);
  }
  // Completes the level and runs the completion sequence until the panel is up.
  void CompleteToThePanel() {
    manager->LevelCompleted();
    // Stepping single frames stops on the first one with the panel active, so a test can watch the
    // reveal from its start. The 2000-frame cap turns a panel that never comes into a failure
    // instead of a hang.
    for (int i = 0; i < 2000 && !panel->ActiveSelf(); ++i) engine.RunFrame();
    ASSERT_TRUE(panel->ActiveSelf());
    ASSERT_EQ(Time::TimeScale(), 0.0f);
  }
  // The child must exist under the panel and carry a CanvasGroup, since neither lookup is checked.
  float Alpha(const char* child) const {
    return panel->transform->Find(child)->gameObject->GetComponent<CanvasGroup>()->alpha;
  }

  // The pointers refer to objects of the scene loaded in this engine and stay null until
  // StartLevel has run.
  Engine engine;
  GamePlayManager* manager = nullptr;
  GameObject* panel = nullptr;
  CompleteLevelPanelScript* script = nullptr;
};

TEST_F(LevelEndPanelsTest, TheRowsRevealOneAfterAnotherWithTheirSoundsWhileTheClockStands) {
  StartLevel(Modes::CityPickDrop);
  PickDropScenesUIManager::Instance()->ReduceStarBar(0.5f);  // two of the three stars left
  // Recording starts before the level is completed, so the list covers the reveal from its first
  // sound.
  RecordingSounds sounds;
  CompleteToThePanel();
  const char* parts[] = {"Row0", "Row1", "Row2", "Row3", "Total", "Next"};
  // Zero means not shown yet, which is why the frame count below starts at 1.
  int shownAt[std::size(parts)] = {};
  for (int frame = 1; frame <= 400; ++frame) {
    engine.RunFrame();
    for (size_t i = 0; i < std::size(parts); ++i) {
      if (shownAt[i] == 0 && Alpha(parts[i]) >= 0.999f) shownAt[i] = frame;
    }
  }
  for (size_t i = 0; i < std::size(parts); ++i) {
    EXPECT_GT(shownAt[i], 0) << parts[i] << " never showed";
    if (i > 0) {
      // Strictly greater: two parts reaching full alpha in the same frame fail.
      EXPECT_GT(shownAt[i], shownAt[i - 1]) << parts[i] << " after " << parts[i - 1];
    }
  }
  // Two star sounds match the two stars left, and the four bar sounds match Row0 to Row3.
  EXPECT_EQ(sounds.played,
            (std::vector<std::string>{"panel_top_bar", "star_collect", "star_collect", "panel_bar",
                                      "panel_bar", "panel_bar", "panel_bar", "cash_collect"}));
}

TEST_F(LevelEndPanelsTest, TheDoubledRewardPaysTheProfitTwiceInAllAndOnce) {
  StartLevel(Modes::CityPickDrop);
  PickDropScenesUIManager::Instance()->ReduceStarBar(0.15f);  // a skill of 85: profit 3,035
  // Set before completion, so the payout lands on a known balance.
  engine.Store().SetInt("TotalCash", 1000);
  CompleteToThePanel();
  ASSERT_EQ(manager->StatCounts().back(), 3035);
  GameObject* offer = script->_doubleRewardCountText->transform->Parent()->gameObject;
  EXPECT_TRUE(offer->ActiveInHierarchy());
  EXPECT_EQ(script->_doubleRewardCountText->text, "6,070$");
  manager->UpdateCashXAsReward(2);  // the rewarded advertisement's outcome
  // Twice 3,035 is 6,070 in all, giving 7,070; the second call below must leave that unchanged.
  EXPECT_EQ(engine.Store().GetInt("TotalCash"), 1000 + 6070);
  EXPECT_EQ(script->_totalRewardCountText->text, "6,070$");
  EXPECT_FALSE(offer->ActiveSelf());
  manager->UpdateCashXAsReward(2);
  EXPECT_EQ(engine.Store().GetInt("TotalCash"), 1000 + 6070);
}

TEST_F(LevelEndPanelsTest, AFreeDriveCompletePanelShowsNoEmptyRowsOrStars) {
  StartLevel(Modes::CityFreeDrive);
  CompleteToThePanel();
  // Leaves time for the reveal, so a row or star switched on late would be caught too.
  for (int i = 0; i < 200; ++i) engine.RunFrame();
  for (const auto& row : script->_containers) EXPECT_FALSE(row->ActiveSelf());
  for (const auto& star : script->_stars) EXPECT_FALSE(star->ActiveSelf());
  for (const auto& part : script->_shownWithTable) EXPECT_FALSE(part->ActiveSelf());
  for (const auto& part : script->_hiddenWithTable) EXPECT_TRUE(part->ActiveSelf());
  EXPECT_FALSE(script->_doubleRewardCountText->transform->Parent()->gameObject->ActiveSelf());
  EXPECT_TRUE(panel->transform->Find("Next")->gameObject->ActiveSelf());
}

TEST_F(LevelEndPanelsTest, TheTutorialsCameraPageStepsTheViewsAndTheEndResetsThem) {
  StartLevel(Modes::CityPickDrop);
  auto* tutorial = manager->_tutorial->GetComponent<GpTutorial>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_TRUE(manager->_tutorial->ActiveSelf()) << "a fresh player sees it";
  Text* view = Torv_MobileButtons::Instance()->_activeCamCoutnTxt.Get();
  tutorial->CamClick();  // on the first page: three views on, then the second page
  EXPECT_EQ(view->text, "4");
  EXPECT_EQ(tutorial->CurrentStep(), 1);
  // Steps count from 0, so two clicks lead from step 1 to step 3, the fourth page.
  tutorial->GetClick();
  tutorial->GetClick();
  tutorial->CamClick();  // the camera page, the last
  // Finishing puts the view back from 4 to 1, hides the tutorial and stores that it was completed.
  EXPECT_EQ(view->text, "1");
  EXPECT_FALSE(manager->_tutorial->ActiveSelf());
  EXPECT_EQ(engine.Store().GetInt("GPTutorialCompleted"), 1);
}

}  // namespace
}  // namespace wh

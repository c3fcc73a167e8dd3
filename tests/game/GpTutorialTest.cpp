// The first-level tutorial on an overlay built in code: one page per click, recorded as seen
// after the last, and the level manager shows it only in a city route never clicked through.
#include <gtest/gtest.h>

#include "game/GamePlayManager.h"
#include "game/GpTutorial.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;

class GpTutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainMenuManager::ResetSelection();
    Engine::WakeDeferral building(engine);
    overlay = GameObject::Create("Tutorial");
    tutorial = overlay->AddComponent<GpTutorial>();
    for (int i = 0; i < 4; ++i) {
      GameObject* page = GameObject::Create("Step", overlay->transform);
      page->SetActive(i == 0);
      tutorial->_tutorialObjects.push_back(page);
    }
    tutorial->_camCountTxt = GameObject::Create("Count", overlay->transform)->AddComponent<Text>();
  }
  void TearDown() override { MainMenuManager::ResetSelection(); }

  // The index of the one page shown, or -1 when none or several are.
  int ShownPage() const {
    int shown = -1;
    for (size_t i = 0; i < tutorial->_tutorialObjects.size(); ++i) {
      if (!tutorial->_tutorialObjects[i]->ActiveSelf()) continue;
      if (shown >= 0) return -1;
      shown = static_cast<int>(i);
    }
    return shown;
  }

  Engine engine;
  GameObject* overlay = nullptr;
  GpTutorial* tutorial = nullptr;
};

TEST_F(GpTutorialTest, EachClickShowsTheNextPageAndTheFourthEndsItForGood) {
  for (int click = 1; click <= 3; ++click) {
    tutorial->GetClick();
    EXPECT_EQ(ShownPage(), click);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(engine.Store().GetInt("GPTutorialCompleted"), 0) << "not after click " << click;
  }
  tutorial->GetClick();
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(engine.Store().GetInt("GPTutorialCompleted"), 1);
  EXPECT_EQ(tutorial->CurrentStep(), 0);
  for (const auto& page : tutorial->_tutorialObjects) EXPECT_FALSE(page->ActiveSelf());
}

TEST_F(GpTutorialTest, TheCameraButtonSetsItsCountAndGoesOnLikeNext) {
  tutorial->CamClick();
  EXPECT_EQ(tutorial->_camCountTxt->text, "2");
  EXPECT_EQ(ShownPage(), 1);
}

// Completed or not, in each mode: only a CityPickDrop level that was never clicked through
// shows the tutorial when it becomes ready.
TEST_F(GpTutorialTest, TheLevelShowsItOnlyInACityRouteUntilCompleted) {
  struct Case {
    Modes mode;
    int completed;
    bool shown;
  };
  const Case cases[] = {
      {Modes::CityPickDrop, 0, true},   {Modes::CityPickDrop, 1, false},
      {Modes::CityPickDrop, 2, true},   {Modes::OffroadPickDrop, 0, false},
      {Modes::CityFreeDrive, 0, false}, {Modes::BusParking, 0, false},
  };
  for (const Case& c : cases) {
    MainMenuManager::SelectedMode = c.mode;
    engine.Store().SetInt("GPTutorialCompleted", c.completed);
    overlay->SetActive(false);
    GamePlayManager* manager;
    {
      Engine::WakeDeferral building(engine);
      manager = GameObject::Create("Level")->AddComponent<GamePlayManager>();
      manager->_tutorial = overlay;
    }
    manager->GamplayIsReady();
    EXPECT_EQ(overlay->ActiveSelf(), c.shown)
        << UiModeSelection::Name(c.mode) << " completed " << c.completed;
    Destroy(manager->gameObject);
    engine.RunFrame();
  }
}

}  // namespace
}  // namespace wh

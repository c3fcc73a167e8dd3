// A mode's level list drawn from its stored progress, a locked level asking for its reward, an
// open one choosing the level, and the two unlocks a watched advertisement grants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/LevelSelection.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Reward = LevelSelection::RequestedReward;

// Builds a level list by hand, lets it draw itself from the stored progress and reads the result
// back from its sprites, texts and active flags. The selected mode, the level and the single-play
// flag are static members of MainMenuManager and outlive the engine of one test, so they are reset
// both before and after each.
class LevelSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    // Set after the reset, and equal to the default mode of MakeList, because a single play counts
    // only while the selected mode is the one it was granted for.
    MainMenuManager::SelectedMode = Modes::BusParking;
    GameObject::Create("Menu")->AddComponent<MainMenuManager>();
  }
  void TearDown() override {
    MainMenuManager::ResetSelection();
    Log::SetConsoleEnabled(true);
  }

  static GameObject* Make(const char* name, Transform* parent, bool text) {
    GameObject* o = GameObject::Create(name, parent);
    if (text)
      o->AddComponent<Text>();
    else
      o->AddComponent<Image>();
    return o;
  }

  // `count` buttons, each a picture with "Bar" (status, lock) and "AdBar" (text, icon).
  LevelSelection* MakeList(int count, Modes mode = Modes::BusParking) {
    // The buttons are built before the list component is added, and its sprites and mode are
    // filled in before the frame at the end, so that the list first draws itself with everything
    // in place. A test must therefore store its progress before calling this.
    GameObject* content = GameObject::Create("Content");
    for (int i = 0; i < count; ++i) {
      GameObject* button = Make("Level", content->transform, false);
      GameObject* bar = Make("Bar", button->transform, false);
      Make("Status", bar->transform, true);
      Make("Lock", bar->transform, false);
      GameObject* ad = Make("AdBar", button->transform, false);
      Make("Text", ad->transform, true);
      Make("Icon", ad->transform, false);
    }
    auto* list = content->AddComponent<LevelSelection>();
    list->_myMode = mode;
    list->_lockBarSprite = Sprite::Rectangle("lock");
    list->_playBarSprite = Sprite::Rectangle("play");
    list->_completedBarSprite = Sprite::Rectangle("completed");
    list->_unlockLevelAdBar = Sprite::Rectangle("unlockBar");
    list->_playOnceLevelAdBar = Sprite::Rectangle("playOnceBar");
    // One open and one locked picture for each button, since both lists are looked up by level.
    for (int i = 0; i < count; ++i) {
      list->_activeLevelSprite.push_back(Sprite::Rectangle("open"));
      list->_deactiveLevelSprite.push_back(Sprite::Rectangle("locked"));
    }
    // Starts under the first button. The list shows the current level by moving this object below
    // another button, and OutlineButton reads that parent.
    list->_levelSelectionOutline = GameObject::Create("Outline", content->transform->GetChild(0));
    engine.RunFrame();
    return list;
  }

  // Levels count from 0 here and equal the button's place among the children, so Button(list, 6)
  // is what a player sees as level 7.
  static Transform* Button(LevelSelection* list, int i) { return list->transform->GetChild(i); }

  // One letter a button: C completed, P play, U watch to unlock, W watch to play, O play once.
  static std::string States(LevelSelection* list) {
    std::string out;
    for (int i = 0; i < list->LevelCount(); ++i) {
      Transform* b = Button(list, i);
      GameObject* ad = b->Find("AdBar")->gameObject;
      const std::string status = b->Find("Bar/Status")->gameObject->GetComponent<Text>()->text;
      const std::string adText = b->Find("AdBar/Text")->gameObject->GetComponent<Text>()->text;
      const bool lock = b->Find("Bar/Lock")->gameObject->ActiveSelf();
      const std::string picture = b->gameObject->GetComponent<Image>()->sprite->Name();
      const std::string bar = b->Find("Bar")->gameObject->GetComponent<Image>()->sprite->Name();
      // Stays '?' unless the picture, bar, lock and text all agree. A button drawn by halves, such
      // as an ad bar over an "open" picture, then fails the comparison instead of passing as one
      // of the states.
      char c = '?';
      // The ad bar divides the states: shown, the level is locked and its text tells U from W;
      // hidden, the level is open and the status text tells C, P and O apart.
      if (ad->ActiveSelf()) {
        if (lock && picture == "locked" && bar == "lock") {
          if (adText == "WATCH AD TO UNLOCK") c = 'U';
          if (adText == "WATCH AD TO PLAY") c = 'W';
        }
      } else if (!lock && picture == "open") {
        if (status == "COMPLETED" && bar == "completed") c = 'C';
        if (status == "PLAY" && bar == "play") c = 'P';
        if (status == "PLAY ONCE" && bar == "play") c = 'O';
      }
      out += c;
    }
    return out;
  }
  // Gives the index of the button that holds the outline, or -1 when the outline has no parent or
  // sits anywhere other than directly below one of the list's buttons.
  int OutlineButton(LevelSelection* list) {
    Transform* parent = list->_levelSelectionOutline->transform->Parent();
    return parent && parent->Parent() == list->transform ? parent->GetSiblingIndex() : -1;
  }
  KeyValueStore& Store() { return engine.Store(); }

  Engine engine;
};

TEST_F(LevelSelectionTest, ButtonsShowTheirStateFromTheModesProgress) {
  struct Case {
    int progress;
    const char* states;
    int outline;  // the button framed as current; -1 when none is
  };
  // Progress is the number of completed levels and so also the index of the current one. With 3 of
  // 8, levels 0 to 2 are completed, 3 is playable and framed, 4 can be unlocked and 5 to 7 offer a
  // single play. At 7 nothing is left to unlock, and 12 is drawn like 8, so progress beyond the
  // last level does no harm.
  const Case cases[] = {
      {0, "PUWWWWWW", 0}, {3, "CCCPUWWW", 3},  {6, "CCCCCCPU", 6},
      {7, "CCCCCCCP", 7}, {8, "CCCCCCCC", -1}, {12, "CCCCCCCC", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    Store().SetInt("BusParkingLevels", c.progress);
    LevelSelection* list = MakeList(8);
    EXPECT_EQ(States(list), c.states);
    if (c.outline >= 0) {
      EXPECT_EQ(OutlineButton(list), c.outline);
      EXPECT_TRUE(list->_levelSelectionOutline->ActiveSelf());
    }
    engine.Destroy(list->gameObject);
    engine.RunFrame();
  }
}

TEST_F(LevelSelectionTest, ALockedLevelAsksForItsRewardAndAnOpenOneIsChosen) {
  // With progress 2, level 3 is the first locked one and the only one that can be unlocked for
  // good; level 5 lies further on and can only be played once.
  Store().SetInt("BusParkingLevels", 2);
  LevelSelection* list = MakeList(6);
  MainMenuManager::LevelNo = 0;
  list->SelectLevel(Button(list, 3));
  EXPECT_EQ(list->LastRequestedReward(), Reward::UnlockLevel);
  // -1 means that no single play has been asked for; asking for an unlock does not set it.
  EXPECT_EQ(list->_playOnceLevelNo, -1);
  list->SelectLevel(Button(list, 5));
  EXPECT_EQ(list->LastRequestedReward(), Reward::PlayLevelOnce);
  EXPECT_EQ(list->_playOnceLevelNo, 5);
  EXPECT_EQ(list->_playOnceModeNo, static_cast<int>(Modes::BusParking));
  EXPECT_EQ(MainMenuManager::LevelNo, 0) << "a locked level is never chosen";

  // Level 1 is already completed and level 2 is the current one: both can be chosen, and neither
  // counts as a single play.
  for (int open : {1, 2}) {
    list->SelectLevel(Button(list, open));
    EXPECT_EQ(MainMenuManager::LevelNo, open);
    EXPECT_FALSE(MainMenuManager::IsPlayOnceLevel);
  }
  // Asking for a reward or choosing a level leaves the progress alone; only a granted unlock
  // raises it.
  EXPECT_EQ(Store().GetInt("BusParkingLevels"), 2);
}

TEST_F(LevelSelectionTest, AnUnlockOpensTheNextLevelForGoodAndForgetsASinglePlay) {
  Store().SetInt("BusParkingLevels", 3);
  LevelSelection* list = MakeList(8);
  // Leaves a request for level 6 behind, so that the -1 below shows the unlock clearing it.
  list->SelectLevel(Button(list, 6));  // asks for one play of level 7
  list->UnlockLevelThroughAd();
  // The unlock raises the progress by one, from 3 to 4, whichever locked level was pressed before
  // it.
  EXPECT_EQ(Store().GetInt("BusParkingLevels"), 4);
  EXPECT_EQ(States(list), "CCCCPUWW");
  EXPECT_EQ(list->_playOnceLevelNo, -1);
  EXPECT_EQ(OutlineButton(list), 4);
}

TEST_F(LevelSelectionTest, ASinglePlayOpensOneLevelForThisModeOnly) {
  Store().SetInt("BusParkingLevels", 3);
  LevelSelection* list = MakeList(8);
  list->SelectLevel(Button(list, 7));
  // Opens the level remembered by the SelectLevel call before it, so that call has to come first.
  list->UnlockLevelForPlayOnceThroughAd();
  // Only the last button changes, from W to O. The stored progress stays at 3, so the single play
  // opens nothing for good.
  EXPECT_EQ(States(list), "CCCPUWWO");
  EXPECT_EQ(Store().GetInt("BusParkingLevels"), 3);

  // Chosen from another mode's visit, the same number is no single play.
  MainMenuManager::SelectedMode = Modes::SteeringOnlyParking;
  // The grant is kept as a level and a mode together. Level 7 matches but the selected mode does
  // not, so the flag stays false; the same press with the mode put back sets it.
  list->SelectLevel(Button(list, 7));
  EXPECT_FALSE(MainMenuManager::IsPlayOnceLevel);
  MainMenuManager::SelectedMode = Modes::BusParking;
  list->SelectLevel(Button(list, 7));
  EXPECT_TRUE(MainMenuManager::IsPlayOnceLevel);
  EXPECT_EQ(MainMenuManager::LevelNo, 7);
}

}  // namespace
}  // namespace wh

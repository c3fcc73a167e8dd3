// The main menu's panel stack: each mode's path into a level and the selection it leaves, back
// from every panel, the block during a panel change, the start of the menu, the settings and the
// cash offers.
#include <fmt/format.h>

#include <vector>

#include "menu/MenuFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "state/ProgressStore.h"
#include "state/UiModeSelection.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Weather = UiWeatherSelection::Weather;
using Cycle = UiWeatherSelection::DayNightCycle;

// Button paths are built from the mode's own name, so the tests pick a mode by its enum value and
// the menu's objects have to carry the same names.
std::string ModeButton(Modes m) {
  return fmt::format("ModeSelectionPanel/Modes/Content/{}", UiModeSelection::Name(m));
}
// Levels count from 0 in the code and from 1 in the object names, so level 0 is the button
// "Level1".
std::string LevelButton(Modes m, int level) {
  return fmt::format("LevelSelectionPanel/{}Levels/Content/Level{}", UiModeSelection::Name(m),
                     level + 1);
}

// One complete trip through the menu: the mode, the level if there is one, the weather button to
// press, and the weather and time of day it must leave selected.
struct FlowCase {
  Modes mode;
  int level;  // -1: the mode has no levels
  const char* weatherButton;
  Weather weather;
  Cycle cycle;
};

// Adds nothing to MenuFixture, whose helpers open the menu, press buttons by path and give the
// panel stack as text. Press returns while the panel change is still running; PressAndSettle lets
// it finish, which a following press needs because presses during a change are dropped.
class MainMenuFlowTest : public MenuFixture {};

TEST_F(MainMenuFlowTest, EachModeGoesThroughItsPanelsIntoTheHostSceneWithItsSelection) {
  const FlowCase cases[] = {
      {Modes::CityPickDrop, 0, "DryDay", Weather::Dry, Cycle::Day},
      {Modes::CityFreeDrive, -1, "RainyNight", Weather::Rainy, Cycle::Night},
      {Modes::OffroadPickDrop, 0, "RainyDay", Weather::Rainy, Cycle::Day},
      {Modes::OffroadFreeDrive, -1, "DryNight", Weather::Dry, Cycle::Night},
      {Modes::BusParking, 0, "DryNight", Weather::Dry, Cycle::Night},
      {Modes::SteeringOnlyParking, 0, "RainyDay", Weather::Rainy, Cycle::Day},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(UiModeSelection::Name(c.mode));
    // The selection is static and outlives the menu, so without this a row could pass on what the
    // row before it had chosen.
    MainMenuManager::ResetSelection();
    OpenMenu();
    PressAndSettle("MainMenuPanel/Play");
    EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel");
    PressAndSettle(ModeButton(c.mode));
    EXPECT_EQ(MainMenuManager::SelectedMode, c.mode);
    // Grows with each panel the path opens, so the whole stack is compared at every step and not
    // just its top.
    std::string expected = "MainMenuPanel > ModeSelectionPanel";
    if (c.level >= 0) {
      expected += " > LevelSelectionPanel";
      EXPECT_EQ(Stack(), expected);
      // Ends the test if no list was selected, because the next line reads through the pointer.
      ASSERT_NE(menu->SelectedLevelSelection, nullptr);
      EXPECT_EQ(menu->SelectedLevelSelection->_myMode, c.mode);
      PressAndSettle(LevelButton(c.mode, c.level));
    } else {
      // A mode without levels goes straight to the garage, and no list may be left selected from
      // another mode.
      EXPECT_EQ(menu->SelectedLevelSelection, nullptr);
    }
    expected += " > GaragePanel";
    EXPECT_EQ(Stack(), expected);
    // The stack keeps the panels underneath for the way back, but only the top one is visible.
    EXPECT_EQ(ShownPanels(), "GaragePanel");
    // The garage's button depends on the way in: here it leads on to a level, while a garage
    // opened from the main menu says "SELECT" and leads back there.
    EXPECT_EQ(TextAt("GaragePanel/Select/Text"), "DRIVE IT!");
    PressAndSettle("GaragePanel/Select");
    EXPECT_EQ(Stack(), expected + " > WeatherSelectionPanel");
    // Press rather than PressAndSettle: the loading screen and the selection are checked at once,
    // before the host scene takes the menu's place.
    Press(std::string("WeatherSelectionPanel/") + c.weatherButton);
    EXPECT_TRUE(At("LoadingScreen")->ActiveSelf());
    EXPECT_EQ(MainMenuManager::SelectedWeather, c.weather);
    EXPECT_EQ(MainMenuManager::SelectedDayNightCycle, c.cycle);
    // A mode without levels leaves the 0 from the reset.
    EXPECT_EQ(MainMenuManager::LevelNo, c.level >= 0 ? c.level : 0);
    EXPECT_FALSE(MainMenuManager::IsPlayOnceLevel);
    // Long enough for the loading to end. Finding HostRoot shows that the new scene is there, and
    // the missing instance that the menu went away with the old one.
    engine.RunFor(3.0);
    EXPECT_NE(GameObject::Find("HostRoot"), nullptr);
    EXPECT_EQ(MainMenuManager::Instance(), nullptr);
  }
}

TEST_F(MainMenuFlowTest, BackFromEveryPanelReturnsToThePanelBelowIt) {
  struct Case {
    std::vector<std::string> presses;
    const char* after;  // the stack after the back press
  };
  // Each row presses its way to one panel and names the stack expected after a single step back.
  // The "MenuIcon" row reaches the settings, since at the main menu that icon opens them instead
  // of going back.
  const Case cases[] = {
      {{"MainMenuPanel/Play"}, "MainMenuPanel"},
      {{"MainMenuPanel/Play", ModeButton(Modes::CityPickDrop)},
       "MainMenuPanel > ModeSelectionPanel"},
      {{"MainMenuPanel/Play", ModeButton(Modes::BusParking), LevelButton(Modes::BusParking, 0)},
       "MainMenuPanel > ModeSelectionPanel > LevelSelectionPanel"},
      {{"MainMenuPanel/Play", ModeButton(Modes::OffroadFreeDrive)},
       "MainMenuPanel > ModeSelectionPanel"},
      {{"MainMenuPanel/Play", ModeButton(Modes::CityFreeDrive), "GaragePanel/Select"},
       "MainMenuPanel > ModeSelectionPanel > GaragePanel"},
      {{"MainMenuPanel/Garage"}, "MainMenuPanel"},
      {{"MainMenuPanel/Store"}, "MainMenuPanel"},
      {{"MenuIcon"}, "MainMenuPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after + std::string(" after ") + c.presses.back());
    OpenMenu();
    for (const std::string& press : c.presses) PressAndSettle(press);
    const size_t before = menu->OpenedPanels().size();
    // Every press in the table opens exactly one panel on top of the main menu, so three presses
    // make four panels. A smaller stack means that a press was dropped, and the back step would
    // then start from the wrong panel.
    ASSERT_EQ(before, c.presses.size() + 1);
    Press("MenuIcon");
    // Outlasts the panel change; before that the old and the new panel may both still be visible.
    engine.RunFor(0.4);
    EXPECT_EQ(Stack(), c.after);
    // Only the panel on top is shown once the change has played out.
    ASSERT_NE(menu->TopPanel(), nullptr);
    EXPECT_EQ(ShownPanels(), menu->TopPanel()->name);
    // Back is possible only with something below the top panel, and the icon must show exactly one
    // of its two pictures to match.
    EXPECT_EQ(menu->IsBackActive(), menu->OpenedPanels().size() > 1);
    EXPECT_EQ(At("MenuIcon/IconBack")->ActiveSelf(), menu->IsBackActive());
    EXPECT_EQ(At("MenuIcon/IconSettings")->ActiveSelf(), !menu->IsBackActive());
  }
}

TEST_F(MainMenuFlowTest, TheStoreOpensOverWhicheverPanelIsOnTopAndBackReturnsToIt) {
  OpenMenu();
  PressAndSettle("MainMenuPanel/Play");
  // Called on the menu directly, because the store button belongs to the main menu panel, which
  // the mode panel now covers.
  menu->UIBtnClick("Store");
  engine.RunFor(0.4);
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel > StorePanel");
  menu->UIBtnClick("Store");  // already open: nothing
  engine.RunFor(0.4);
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel > StorePanel");
  menu->BackBtn();
  engine.RunFor(0.4);
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel");
}

TEST_F(MainMenuFlowTest, BackAtTheMainMenuOpensTheSettingsAndTheBackKeyAsksBeforeQuitting) {
  OpenMenu();
  EXPECT_FALSE(menu->IsBackActive());
  PressAndSettle("MenuIcon");
  EXPECT_EQ(Stack(), "MainMenuPanel > SettingsPanel");
  PressAndSettle("MenuIcon");
  EXPECT_EQ(Stack(), "MainMenuPanel");

  // The back key differs from the icon here: with only the main menu open it shows the quit
  // question instead of the settings. That question is not pushed on the stack, so the stack stays
  // as it was.
  menu->BackKey();
  EXPECT_TRUE(At("QuitPanel")->ActiveSelf());
  EXPECT_EQ(Stack(), "MainMenuPanel");
  menu->BackKey();  // the back key again: stay
  EXPECT_FALSE(At("QuitPanel")->ActiveSelf());
  EXPECT_FALSE(engine.App().IsQuitRequested());
  menu->BackKey();
  // Only this button requests the quit; opening and closing the question did not.
  Press("QuitPanel/Box/Quit");
  EXPECT_TRUE(engine.App().IsQuitRequested());
}

TEST_F(MainMenuFlowTest, PressesDuringAPanelChangeAreDropped) {
  OpenMenu();
  // Starts the change and returns at once, so the second press, the mode choice and the back step
  // below all fall into it while input is blocked.
  Press("MainMenuPanel/Play");
  Press("MainMenuPanel/Play");
  engine.RunFrames(3);
  // These two calls skip the buttons and go to the menu itself, so the block has to be in its
  // methods and not only in the buttons.
  menu->ModeSelection(At(ModeButton(Modes::CityFreeDrive))->GetComponent<UiModeSelection>());
  menu->BackBtn();
  // Exactly two panels: the second press did not open the modes twice, and the back step did not
  // close them. The mode is still CityPickDrop, so the choice of CityFreeDrive was dropped as
  // well.
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel");
  EXPECT_EQ(MainMenuManager::SelectedMode, Modes::CityPickDrop);
  engine.RunFor(0.4);
  // The block ends by itself once the change is over; if it stayed on, the menu would answer no
  // further press.
  EXPECT_FALSE(menu->_blockUiInteraction);
  EXPECT_EQ(ShownPanels(), "ModeSelectionPanel");
}

TEST_F(MainMenuFlowTest, TheGarageFromTheMainMenuSelectsAndReturnsThere) {
  OpenMenu();
  PressAndSettle("MainMenuPanel/Garage");
  EXPECT_EQ(TextAt("GaragePanel/Select/Text"), "SELECT");
  EXPECT_TRUE(menu->CheckIfGaragePanelIsOpened());
  PressAndSettle("GaragePanel/Select");
  // Selecting does not go back down the stack but puts the main menu on top once more, so it is in
  // there twice. ShownPanels alone could not tell the two apart.
  EXPECT_EQ(Stack(), "MainMenuPanel > GaragePanel > MainMenuPanel");
  EXPECT_EQ(ShownPanels(), "MainMenuPanel");
}

TEST_F(MainMenuFlowTest, TheMenuStartsFromTheStoreAndAfterAPlayOnceLevelOpensTheModes) {
  // Written before the menu opens, because the cash text and the first bus are taken from the
  // store at its start.
  Store().SetInt(ProgressStore::kTotalCash, 2950);
  Store().SetString("Bus0", "Sold");
  OpenMenu();
  EXPECT_EQ(TextAt("CashBar/Cash"), "$ 2,950");
  // The menu rewrites the first bus's stored "Sold" as "Unlocked" when it starts.
  EXPECT_EQ(Store().GetString("Bus0"), "Unlocked");
  EXPECT_FLOAT_EQ(At("SettingsPanel/Audios/Music")->GetComponent<Slider>()->Value(), 0.5f);
  EXPECT_FLOAT_EQ(At("SettingsPanel/Audios/Sound")->GetComponent<Slider>()->Value(), 1.0f);
  EXPECT_EQ(ShownPanels(), "MainMenuPanel");

  Store().SetInt(ProgressStore::kTotalCash, 12500);
  // The store was changed behind the menu's back, so the text has to be refreshed by this call.
  menu->UpdateCashText();
  EXPECT_EQ(TextAt("CashBar/Cash"), "$ 12,500");

  // The flag is static and is carried from the level into the next menu. The menu answers it by
  // opening the modes above the main menu and clears it, so a later start is an ordinary one.
  MainMenuManager::IsPlayOnceLevel = true;
  OpenMenu();
  EXPECT_FALSE(MainMenuManager::IsPlayOnceLevel);
  EXPECT_EQ(Stack(), "MainMenuPanel > ModeSelectionPanel");
  EXPECT_TRUE(menu->IsBackActive());
}

TEST_F(MainMenuFlowTest, SettingsStoreTheirKeysTheMomentTheyChange) {
  OpenMenu();
  PressAndSettle("MenuIcon");
  struct Case {
    const char* button;
    int stored;
  };
  // The stored numbers do not follow the order of the names in the inner loop: "Buttons" is 1,
  // "Steering" 0 and "Gyro" 2.
  for (Case c : {Case{"Steering", 0}, Case{"Gyro", 2}, Case{"Buttons", 1}}) {
    SCOPED_TRACE(c.button);
    Press(std::string("SettingsPanel/Controls/") + c.button);
    EXPECT_EQ(Store().GetInt(ProgressStore::kControls), c.stored);
    int highlighted = 0;
    for (const char* choice : {"Buttons", "Steering", "Gyro"}) {
      // The highlight is nothing but the image's color, so the chosen button must be yellow and
      // the other two must have lost it.
      const bool yellow =
          At(std::string("SettingsPanel/Controls/") + choice)->GetComponent<Image>()->color ==
          menu->_yellowColor;
      highlighted += yellow;
      EXPECT_EQ(yellow, std::string(choice) == c.button) << choice;
    }
    EXPECT_EQ(highlighted, 1);
  }
  // Switches between two sections of the same panel: the audio sliders appear and the controls
  // disappear.
  Press("SettingsPanel/GameAudio");
  EXPECT_TRUE(At("SettingsPanel/Audios")->ActiveSelf());
  EXPECT_FALSE(At("SettingsPanel/Controls")->ActiveSelf());
  // Moving the slider is enough: the value is read back from the store with no closing or
  // confirming in between.
  At("SettingsPanel/Audios/Music")->GetComponent<Slider>()->SetValue(0.2f);
  EXPECT_FLOAT_EQ(Store().GetFloat(ProgressStore::kMusicVolume), 0.2f);
  At("SettingsPanel/Audios/Sound")->GetComponent<Slider>()->SetValue(0.7f);
  EXPECT_FLOAT_EQ(Store().GetFloat(ProgressStore::kSoundVolume), 0.7f);
  // A stored scheme is shown again when the menu next starts.
  Store().SetInt(ProgressStore::kControls, 2);
  OpenMenu();
  EXPECT_EQ(At("SettingsPanel/Controls/Gyro")->GetComponent<Image>()->color, menu->_yellowColor);
}

TEST_F(MainMenuFlowTest, TheCashOfferMovesOnOneButtonAtATimeAndCyclesBackToTheFirst) {
  OpenMenu();
  // One character for each offer: 'o' when it can be pressed and is not marked as claimed, '-'
  // when it is claimed and cannot be pressed, '?' when the two signs disagree. "-o-" thus means
  // that only the second offer is open.
  auto offered = [&] {
    std::string out;
    for (int i = 1; i <= 3; ++i) {
      auto* b = At(fmt::format("StorePanel/Offer{}", i))->GetComponent<Button>();
      const bool claimed = At(fmt::format("StorePanel/Offer{}/Claimed", i))->ActiveSelf();
      out += b->interactable && !claimed ? 'o' : (!b->interactable && claimed ? '-' : '?');
    }
    return out;
  };
  EXPECT_EQ(offered(), "o--");
  menu->UnlockNextAdPartForCoins();
  EXPECT_EQ(offered(), "-o-");
  menu->UnlockNextAdPartForCoins();
  EXPECT_EQ(offered(), "--o");
  // The third step leaves the last offer and reopens the first, so the row of offers never runs
  // out.
  menu->UnlockNextAdPartForCoins();
  EXPECT_EQ(offered(), "o--");
}

TEST_F(MainMenuFlowTest, ASecondManagerRemovesItselfAndLeavesTheFirstInCharge) {
  OpenMenu();
  // Held in a Ref because the object goes away during the test: the Ref then tests as false, where
  // a plain pointer would be left dangling.
  Ref<MainMenuFlow> second = GameObject::Create("Second")->AddComponent<MainMenuFlow>();
  engine.RunFrames(2);
  EXPECT_FALSE(second);
  // The second manager must not take over the shared instance on its way out, nor clear it, since
  // the rest of the menu is reached through it.
  EXPECT_EQ(MainMenuManager::Instance(), menu);
  EXPECT_EQ(Stack(), "MainMenuPanel");
}

}  // namespace
}  // namespace wh

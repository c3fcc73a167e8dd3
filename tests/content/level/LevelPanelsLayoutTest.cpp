// Every panel of the level's host scene, shown in turn with the longest texts a level can put in
// it, at three window sizes: no text may run over another, out of its panel or off the screen.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "content/level/GamePlayHostScene.h"
#include "content/level/LevelPromptPanels.h"
#include "game/CompleteLevelPanelScript.h"
#include "game/GPCashRewardDoubleBtn.h"
#include "game/GamePlayManager.h"
#include "game/GpTutorial.h"
#include "game/LoadingScreen.h"
#include "game/RateUs.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/Text.h"
#include "services/RewardHandler.h"
#include "state/MainMenuManager.h"
#include "transport/DialogueLibrary.h"
#include "transport/PassengerDriverDialogueSystem.h"
#include "transport/PickDropScenesUIManager.h"
#include "vehicle/Torv_MobileButtons.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Weather = UiWeatherSelection::Weather;

constexpr int kLastLevel = 9;
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {1920, 1080}, {800, 600}};

class LevelPanelsLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    MainMenuManager::SelectedMode = mode_;
    MainMenuManager::LevelNo = kLastLevel;
    RegisterGamePlayScenes(engine);
    engine.Scenes().LoadSceneNow("GamePlayScenesManager");
    engine.RunFor(2.0);
    manager = GamePlayManager::Instance();
    ASSERT_NE(manager, nullptr);
    canvas = GameObject::Find("LevelCanvas");
    ASSERT_NE(canvas, nullptr);
  }
  void TearDown() override {
    MainMenuManager::ResetSelection();
    Log::SetConsoleEnabled(true);
  }
  // The longest mode name and the last level give the longest level caption.
  Modes mode_ = Modes::SteeringOnlyParking;

  // Only `panel` of the canvas's panels is shown.
  void ShowAlone(GameObject* panel) {
    for (size_t i = 0; i < canvas->ChildObjectCount(); ++i) {
      GameObject* child = canvas->ChildObject(i);
      child->SetActive(child == panel);
    }
  }
  // The driving view with every hint it can show at once; `panel` (if any) over it.
  void ShowOverHud(GameObject* panel) {
    GameObject* hud = manager->_uiCanvas.Get();
    ShowAlone(hud);
    auto* controls = hud->GetComponentInChildren<Torv_MobileButtons>(true);
    ASSERT_NE(controls, nullptr);
    controls->speedText->text = "188 km/h | D";
    controls->_activeCamCoutnTxt->text = "4";
    controls->_360Label->SetActive(true);
    controls->_setParkingGearUI->SetActive(true);
    GameObject* door = controls->BusDoorBtn.Get();
    door->SetActive(true);
    door->transform->Find("OpenDoors")->gameObject->SetActive(false);
    door->transform->Find("CloseDoors")->gameObject->SetActive(true);
    if (panel) panel->SetActive(true);
  }

  void ExpectClean(const std::string& what) {
    for (auto [w, h] : kScreens) {
      auto issues = LayoutCheck::Run(w, h);
      EXPECT_TRUE(issues.empty()) << what << " at " << w << "x" << h << "\n"
                                  << LayoutCheck::Report(issues);
    }
  }

  Engine engine;
  GamePlayManager* manager = nullptr;
  GameObject* canvas = nullptr;
};

TEST_F(LevelPanelsLayoutTest, EveryPanelAsBuiltIsCleanOverTheDrivingHud) {
  ShowOverHud(nullptr);
  ExpectClean("HUD with every hint");
  // Whatever panels the level has, each over the driving view as the scene builds it; the
  // completion sequence hides the driving view before its banner and panel show.
  for (size_t i = 0; i < canvas->ChildObjectCount(); ++i) {
    GameObject* panel = canvas->ChildObject(i);
    if (panel == manager->_uiCanvas.Get()) continue;
    if (panel == manager->_completePanel.Get() || panel == manager->_preCompleteStuff.Get()) {
      ShowAlone(panel);
      ExpectClean(panel->name);
    } else {
      ShowOverHud(panel);
      ExpectClean(panel->name + " over the HUD");
    }
  }
}

// The tutorial's pages lie over the driving view at the start of the first route, before any
// stop, view change or conversation has put up a hint.
TEST_F(LevelPanelsLayoutTest, EachTutorialPageIsCleanOverTheDrivingViewAtTheStart) {
  GameObject* tutorial = manager->_tutorial.Get();
  auto* pages = tutorial->GetComponent<GpTutorial>();
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->_tutorialObjects.size(), 4u);
  ShowAlone(manager->_uiCanvas.Get());
  tutorial->SetActive(true);
  // Each page rings the controls it names: pedals and arrows, the door, view and reset.
  const size_t rings[] = {4, 0, 1, 2};
  for (size_t i = 0; i < pages->_tutorialObjects.size(); ++i) {
    size_t found = 0;
    Transform* page = pages->_tutorialObjects[i]->transform;
    for (int c = 0; c < page->ChildCount(); ++c) {
      found += page->GetChild(c)->gameObject->name.starts_with("Ring");
    }
    EXPECT_EQ(found, rings[i]) << "page " << i + 1;
  }
  for (size_t shown = 0; shown < pages->_tutorialObjects.size(); ++shown) {
    for (size_t i = 0; i < pages->_tutorialObjects.size(); ++i) {
      pages->_tutorialObjects[i]->SetActive(i == shown);
    }
    ExpectClean("tutorial " + pages->_tutorialObjects[shown]->name);
  }
}

// The centred rating prompt (the main menu's) in each of its parts, on its own.
TEST_F(LevelPanelsLayoutTest, TheCentredRatingPromptHoldsEachOfItsParts) {
  RateUs* rate = level_hud::BuildRateUsPanel("RateUsCentre", canvas,
                                             {{0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 480.0f}}, false);
  for (GameObject* part :
       {rate->_miniPanel.Get(), rate->_rateusPanel.Get(), rate->_feedbackPanel.Get()}) {
    ShowAlone(rate->gameObject);
    for (GameObject* p :
         {rate->_miniPanel.Get(), rate->_rateusPanel.Get(), rate->_feedbackPanel.Get()}) {
      p->SetActive(p == part);
    }
    ExpectClean("centred rating prompt: " + part->name);
  }
}

// The rating prompt shows in the corner beside the level-complete panel, in each of its parts.
TEST_F(LevelPanelsLayoutTest, TheRatingPromptSitsBesideTheCompletePanel) {
  GameObject* prompt = canvas->transform->Find("RateUsBottomRight")->gameObject;
  auto* rate = prompt->GetComponent<RateUs>();
  ASSERT_NE(rate, nullptr);
  GameObject* panel = manager->_completePanel.Get();
  auto table = GamePlayManager::ComputeCompletionTable(Modes::BusParking, kLastLevel,
                                                       Weather::Rainy, 1.0f, 99);
  for (GameObject* part :
       {rate->_miniPanel.Get(), rate->_rateusPanel.Get(), rate->_feedbackPanel.Get()}) {
    ShowAlone(manager->_preCompleteStuff.Get());
    manager->_parkingCompletedLabel->SetActive(true);
    panel->SetActive(true);
    panel->GetComponent<CompleteLevelPanelScript>()->LevelCompleted(table.counts, table.labels, 3);
    prompt->SetActive(true);
    for (GameObject* p :
         {rate->_miniPanel.Get(), rate->_rateusPanel.Get(), rate->_feedbackPanel.Get()}) {
      p->SetActive(p == part);
    }
    ExpectClean("rating prompt: " + part->name);
  }
}

TEST_F(LevelPanelsLayoutTest, TheLevelCompletePanelHoldsTheLongestTables) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* what;
    GamePlayManager::CompletionTable table;
    bool route;  // which pre-completion banner stays under the panel
  };
  auto extremes = GamePlayManager::ComputeCompletionTable(Modes::BusParking, 0, Weather::Dry, 0, 0);
  extremes.counts = {kMax, kMin, kMax, kMin, kMin};
  const Case cases[] = {
      {"the last route, rainy, full skill",
       GamePlayManager::ComputeCompletionTable(Modes::CityPickDrop, kLastLevel, Weather::Rainy,
                                               1.0f, 0),
       true},
      {"the last parking level with 99 hits",
       GamePlayManager::ComputeCompletionTable(Modes::BusParking, kLastLevel, Weather::Rainy, 1.0f,
                                               99),
       false},
      {"32-bit amounts", extremes, false},
  };
  GameObject* panel = manager->_completePanel.Get();
  auto* script = panel->GetComponent<CompleteLevelPanelScript>();
  ASSERT_NE(script, nullptr);
  // The completion sequence hides the driving view and leaves its banner under the panel.
  for (const Case& c : cases) {
    ShowAlone(manager->_preCompleteStuff.Get());
    manager->_routeCompletedLabel->SetActive(c.route);
    manager->_parkingCompletedLabel->SetActive(!c.route);
    panel->SetActive(true);
    script->LevelCompleted(c.table.counts, c.table.labels, 3);
    ExpectClean(std::string("level complete: ") + c.what);
  }
  // The pre-completion banner that leads to it, in both wordings.
  for (GameObject* label :
       {manager->_routeCompletedLabel.Get(), manager->_parkingCompletedLabel.Get()}) {
    ShowAlone(manager->_preCompleteStuff.Get());
    manager->_routeCompletedLabel->SetActive(label == manager->_routeCompletedLabel.Get());
    manager->_parkingCompletedLabel->SetActive(label == manager->_parkingCompletedLabel.Get());
    ExpectClean("pre-completion: " + label->name);
  }
}

TEST_F(LevelPanelsLayoutTest, TheFailPanelsHoldEveryFailureText) {
  for (const char* title : {"LEVEL FAILED", "GAME OVER"}) {
    for (const char* reason :
         {"VEHICLE GOT CRASHED WHILE PARKING!!!", "YOUR VEHICLE RAN OUT OF FUEL!!!"}) {
      ShowOverHud(manager->_preLevelFail.Get());
      manager->_preLevelFailLabel->text = title;
      manager->_preLevelFailedDescription->text = reason;
      ExpectClean(std::string("pre-level fail: ") + title + " / " + reason);
    }
    ShowOverHud(manager->_failPanel.Get());
    manager->_levelFailLabel->text = title;
    manager->_levelFailCashTxt->text = FormatCashLevel(std::numeric_limits<int>::max());
    ExpectClean(std::string("fail panel: ") + title);
  }
}

// The driving display at its widest: a top speed, three-digit stop and passenger counts, the
// low-fuel warning and refill offer, the horn and music bars shown beside it, and every shipped
// conversation line in the box.
// The driving display with everything a pick-and-drop level shows: stops, passengers, gauges.
class PickDropPanelsLayoutTest : public LevelPanelsLayoutTest {
 protected:
  PickDropPanelsLayoutTest() { mode_ = Modes::CityPickDrop; }
};

TEST_F(PickDropPanelsLayoutTest, TheDrivingDisplayHoldsItsWidestTextsBesideTheSideBars) {
  PickDropScenesUIManager* display = PickDropScenesUIManager::Instance();
  ASSERT_NE(display, nullptr);
  ShowOverHud(nullptr);
  // A first level opens on its tutorial; this view is the drive after it.
  if (Transform* tutorial = manager->_uiCanvas->transform->Find("Tutorial")) {
    tutorial->gameObject->SetActive(false);
  }
  display->_speedText->text = "999 KM/H";
  display->_terminalsTxt->text = "999/999";
  display->_passengersInBusTxt->text = "999";
  display->UpdateFuelBar(0.25f - display->GetFuelBarValue());
  ASSERT_TRUE(display->IsFuelWarningShown());
  for (const char* bar : {"HornBar", "MusicBar"}) {
    manager->_uiCanvas->transform->Find(bar)->gameObject->SetActive(true);
  }
  ExpectClean("driving display with the fuel warning and side bars");

  Text* line = display->passengerDriverDialogueSystem->_dialogueText.Get();
  line->transform->Parent()->gameObject->SetActive(true);
  size_t longest = 0;
  for (const auto& d : DialogueLibrary::LoadAll(engine.Resources()).dialogues) {
    for (const auto* lines : {&d.PassengerDialgue, &d.DriverResopnse}) {
      for (const std::string& l : *lines) {
        if (l.size() > longest) {
          longest = l.size();
          line->text = std::string(PassengerDriverDialogueSystem::kPassengerPrefix) + l;
        }
      }
    }
  }
  ASSERT_GT(longest, 0u);
  manager->commercialBrake._commercialBrakePopUp->SetActive(true);
  ExpectClean("dialogue box with the longest line beside the break's pop-up: " + line->text);
}

TEST_F(LevelPanelsLayoutTest, TheLoadingScreenHoldsEachLabelAndAFullBar) {
  GameObject* screen = manager->_loadingScreen.Get();
  auto* loading = screen->GetComponent<LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  loading->_percentageText->text = "100%";
  for (size_t shown = 0; shown < loading->_loadingLabels.size(); ++shown) {
    ShowAlone(screen);
    for (size_t i = 0; i < loading->_loadingLabels.size(); ++i) {
      loading->_loadingLabels[i]->SetActive(i == shown);
    }
    ExpectClean("loading screen: " + loading->_loadingLabels[shown]->name);
  }
}

}  // namespace
}  // namespace wh

namespace wh {
namespace {

// Each reward panel with the longest message it can carry, in both places: the centre one over
// the driving view, the corner one beside the level-complete panel.
TEST_F(LevelPanelsLayoutTest, RewardPanelsHoldTheirLongestMessages) {
  RewardHandler* handler = RewardHandler::Instance();
  ASSERT_NE(handler, nullptr);
  using Type = MyRewardType::RewardType;
  using Pos = MyRewardType::InfoPanelPosition;
  auto table = GamePlayManager::ComputeCompletionTable(Modes::BusParking, kLastLevel,
                                                       Weather::Rainy, 1.0f, 99);
  for (const Pos pos : {Pos::Centre, Pos::BottomRight}) {
    for (const Type type : {Type::GetCash, Type::RefillFuel, Type::PlayLevelOnce}) {
      for (const bool granted : {false, true}) {
        if (pos == Pos::Centre) {
          ShowOverHud(nullptr);
        } else {
          ShowAlone(manager->_completePanel.Get());
          manager->_completePanel->GetComponent<CompleteLevelPanelScript>()->LevelCompleted(
              table.counts, table.labels, 3);
        }
        handler->HandleReward(type, 2'000'000'000, false, pos);
        if (granted) {
          handler->_infoPanelCentre->SetActive(false);
          handler->_infoPanelBottomRight->SetActive(false);
          handler->GrantReward();
        }
        ExpectClean(fmt::format("reward panel {} {} granted {}", static_cast<int>(pos),
                                MyRewardType::Name(type), granted));
        handler->HidePanels();
      }
    }
  }
}

}  // namespace
}  // namespace wh

namespace wh {
namespace {

// Road cash brings up the multiplier offer beside the cash counter; granted, it multiplies the
// pickup by the multiplier shown when it was pressed.
TEST_F(LevelPanelsLayoutTest, TheRoadCashMultiplierOfferShowsCleanAndMultipliesThePickup) {
  GameObject* offer = manager->hud._gpRewardDoubleBtn.Get();
  ASSERT_NE(offer, nullptr);
  ShowOverHud(nullptr);
  manager->hud._freeRoamCashBar->SetActive(true);
  engine.Store().SetInt("TotalCash", 0);
  manager->UpdateFreeRoamCashText(500);
  ASSERT_TRUE(offer->ActiveInHierarchy());
  ExpectClean("road-cash multiplier offer");
  auto* btn = offer->GetComponent<GPCashRewardDoubleBtn>();
  EXPECT_EQ(btn->_xText->text, "5x");
  engine.RunFor(2.1);
  EXPECT_EQ(btn->_xText->text, "4x");
  offer->GetComponent<Button>()->onClick.Invoke();
  RewardHandler* handler = RewardHandler::Instance();
  ASSERT_TRUE(handler->_rewardInProgress);
  handler->_infoPanelCentre->SetActive(false);
  handler->GrantReward();
  EXPECT_EQ(engine.Store().GetInt("TotalCash", 0), 2000);
  EXPECT_FALSE(offer->ActiveSelf());
  EXPECT_TRUE(handler->_rewardSuccessPanelCentre->ActiveSelf());
  handler->HidePanels();
}

}  // namespace
}  // namespace wh

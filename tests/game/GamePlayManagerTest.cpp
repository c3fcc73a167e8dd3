// The level manager: the completion table and what it saves, ending a level once, failure
// texts, the navigation buttons, the rating counter and the reward-in-progress guard.
#include <gtest/gtest.h>

#include <limits>

#include "game/CompleteLevelPanelScript.h"
#include "game/GamePlayManager.h"
#include "parking/CollisionChecker.h"
#include "parking/ParkingModeGPManager.h"
#include "platform/physics/Collision.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsInitializer.h"
#include "services/RewardHandler.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

using Modes = UiModeSelection::Modes;
using Weather = UiWeatherSelection::Weather;
using Reason = GamePlayManager::LevelFailedReason;

// Checks the five amounts: income, deduction, skill, rain bonus and their sum. For parking level 2
// with 3 hits, skill 0.6 and rain, the income is 1000 * 2 + 1099 = 3099, and 3099 - 30 + 60 + 199
// gives 3328.
TEST(CompletionTable, ProfitsFollowTheTablesOfEachModeGroup) {
  struct Case {
    Modes mode;
    int level;
    Weather weather;
    float skillBar;
    int hits;
    std::array<int, 5> counts;
  };
  const Case cases[] = {
      {Modes::CityPickDrop, 0, Weather::Dry, 0.85f, 0, {2999, -49, 85, 0, 3035}},
      {Modes::BusParking, 2, Weather::Rainy, 0.6f, 3, {3099, -30, 60, 199, 3328}},
      {Modes::OffroadPickDrop, 3, Weather::Dry, 0.0f, 0, {5999, -79, 0, 0, 5920}},
      {Modes::SteeringOnlyParking, 0, Weather::Dry, 0.001f, 0, {1099, 0, 1, 0, 1100}},  // skill
                                                                                        // rounds up
  };
  for (const Case& c : cases) {
    auto table =
        GamePlayManager::ComputeCompletionTable(c.mode, c.level, c.weather, c.skillBar, c.hits);
    EXPECT_TRUE(table.hasTable);
    EXPECT_EQ(table.counts, c.counts) << UiModeSelection::Name(c.mode) << " level " << c.level;
  }
  // Far-off level numbers and hit counts hold each amount and the profit at the 32-bit limits.
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Income and deduction are held at the limits before they are summed: the largest and smallest
  // int add up to -1, and 100 for skill plus 199 for rain make it 298.
  EXPECT_EQ(GamePlayManager::ComputeCompletionTable(Modes::CityPickDrop, kMax, Weather::Rainy, 1, 0)
                .counts,
            (std::array<int, 5>{kMax, kMin, 100, 199, 298}));
  // Level 2147483 is the first whose income, 2147483000 + 1099, passes the largest int. The income
  // is held there, and so is the profit once skill and rain are added.
  EXPECT_EQ(
      GamePlayManager::ComputeCompletionTable(Modes::BusParking, 2147483, Weather::Rainy, 1, 0)
          .Profit(),
      kMax);
  // Here the deduction of 10 a hit is held at the smallest int. Adding the income of 1099 brings
  // the profit back into range, so it is not held.
  EXPECT_EQ(
      GamePlayManager::ComputeCompletionTable(Modes::BusParking, 0, Weather::Dry, 0, kMax).counts,
      (std::array<int, 5>{1099, kMin, 0, 0, kMin + 1099}));
  auto parking = GamePlayManager::ComputeCompletionTable(Modes::BusParking, 0, Weather::Dry, 0, 0);
  EXPECT_EQ(parking.labels[1], "HITS DEDUCTION");
  EXPECT_EQ(parking.labels[4], "PROFIT");
  auto route = GamePlayManager::ComputeCompletionTable(Modes::CityPickDrop, 0, Weather::Dry, 0, 0);
  EXPECT_EQ(route.labels[0], "ROUTE INCOME");
  // Free drive has no table and its profit is 0, even with full skill and rain, which would pay in
  // the other modes.
  auto freeDrive =
      GamePlayManager::ComputeCompletionTable(Modes::CityFreeDrive, 4, Weather::Rainy, 1, 0);
  EXPECT_FALSE(freeDrive.hasTable);
  EXPECT_EQ(freeDrive.Profit(), 0);
}

// Pins the text format: thousands are separated by a comma, the currency sign comes last, and zero
// counts as not negative, so it gets a plus.
TEST(CompleteLevelPanel, AmountsGetASignOnlyWhenNotNegative) {
  EXPECT_EQ(CompleteLevelPanelScript::SignedCash(3099), "+3,099$");
  EXPECT_EQ(CompleteLevelPanelScript::SignedCash(-30), "-30$");
  EXPECT_EQ(CompleteLevelPanelScript::SignedCash(0), "+0$");
}

// A level manager with the panels and texts it writes, built in code.
class GamePlayManagerTest : public ::testing::Test {
 protected:
  // Builds a fresh level and manager in the fixture's engine. Tests that loop over cases call
  // TearDown and SetUp themselves; the engine and its store live on across those calls, so such a
  // test must set the store keys it depends on again.
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    MainMenuManager::ResetSelection();
    engine.Scenes().Register("MainMenu", [](Scene&) { GameObject::Create("MenuRoot"); });
    engine.Scenes().Register("GamePlayScenesManager",
                             [](Scene&) { GameObject::Create("HostRoot"); });
    // Lasts to the end of SetUp, so the manager wakes with its panels and texts already assigned.
    Engine::WakeDeferral building(engine);
    GameObject* root = GameObject::Create("Level");
    manager = root->AddComponent<GamePlayManager>();
    // Panels start inactive, so an active one later was shown by the manager.
    auto panel = [&](const char* name) {
      GameObject* o = GameObject::Create(name, root->transform);
      o->SetActive(false);
      return o;
    };
    auto text = [&](const char* name, GameObject* parent) {
      return GameObject::Create(name, parent->transform)->AddComponent<Text>();
    };
    manager->_completePanel = panel("CompletePanel");
    auto* script = manager->_completePanel->AddComponent<CompleteLevelPanelScript>();
    // The four rows take the first four amounts of the completion table. The fifth, the profit,
    // goes to the separate total texts.
    for (int i = 0; i < 4; ++i) {
      GameObject* row = GameObject::Create("Row", manager->_completePanel->transform);
      script->_containers.push_back(row);
      script->_containersLabelTexts.push_back(text("Label", row));
      script->_containersCountTexts.push_back(text("Count", row));
    }
    script->_totalRewardLabelText = text("TotalLabel", manager->_completePanel.Get());
    script->_totalRewardCountText = text("TotalCount", manager->_completePanel.Get());
    manager->_failPanel = panel("FailPanel");
    manager->_levelFailLabel = text("FailLabel", manager->_failPanel.Get());
    manager->_levelFailCashTxt = text("FailCash", manager->_failPanel.Get());
    manager->_preLevelFail = panel("PreLevelFail");
    manager->_preLevelFailLabel = text("PreFailLabel", manager->_preLevelFail.Get());
    manager->_preLevelFailedDescription = text("PreFailDescription", manager->_preLevelFail.Get());
    manager->_fadePanel = panel("Fade");
    manager->_preCompleteStuff = panel("PreComplete");
    manager->_routeCompletedLabel = panel("RouteCompleted");
    manager->_parkingCompletedLabel = panel("ParkingCompleted");
    // Unlike the panels, the canvas starts active, because the completion sequence is expected to
    // switch it off.
    manager->_uiCanvas = GameObject::Create("Canvas", root->transform);
    manager->CrashPanel = panel("CrashPanel");
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    MainMenuManager::ResetSelection();
  }
  KeyValueStore& store() { return engine.Store(); }
  Text* TextOf(const Ref<Text>& t) { return t.Get(); }
  // Runs until the completion sequence has shown the complete panel.
  void RunCompletion() { engine.RunFor(8.0); }

  Engine engine;
  GamePlayManager* manager = nullptr;
};

TEST_F(GamePlayManagerTest, CompletingSavesCashAndProgressBeforeAnyPanelAndShowsThePanelOnce) {
  MainMenuManager::SelectedMode = Modes::CityPickDrop;
  store().SetInt("TotalCash", 100);
  manager->LevelCompleted();
  // Level 0 on a dry day pays 2999 - 49 = 2950, with no skill or rain bonus. No frame has run
  // since the call, so cash and progress are stored at once and do not wait for the celebration.
  EXPECT_EQ(store().GetInt("TotalCash"), 100 + 2950);
  EXPECT_EQ(store().GetInt("CityPickDropLevels"), 1);
  EXPECT_FALSE(manager->GetCompletePanelActiveState());

  manager->LevelCompleted();                // a second report
  // Both late reports arrive before the panel is up. If either were accepted, the cash would be
  // paid twice or the failure panel would open.
  manager->LevelFailed(Reason::OutOfFuel);  // and a failure after it
  RunCompletion();
  EXPECT_EQ(store().GetInt("TotalCash"), 100 + 2950);
  EXPECT_TRUE(manager->GetCompletePanelActiveState());
  EXPECT_FALSE(manager->_preLevelFail->ActiveSelf());
  EXPECT_FALSE(manager->_uiCanvas->ActiveSelf());
  EXPECT_TRUE(manager->_routeCompletedLabel->ActiveSelf());
  EXPECT_FALSE(manager->_parkingCompletedLabel->ActiveSelf());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
  auto* script = manager->_completePanel->GetComponent<CompleteLevelPanelScript>();
  EXPECT_EQ(script->_containersLabelTexts[0]->text, "ROUTE INCOME");
  EXPECT_EQ(script->_containersCountTexts[1]->text, "-49$");
  EXPECT_EQ(script->_totalRewardCountText->text, "2,950$");
  // The double reward is worked out from the profit of 2950 on display, not from the player's
  // total of 3050.
  EXPECT_EQ(script->DoubleRewardAmount(), 5900);
}

// Progress counts the opened levels. Finishing level 3 with 3 stored gives 4, replaying level 1
// leaves 3, and finishing level 5 with 2 stored gives 3, so no level in between is skipped.
TEST(GamePlayManager, ProgressMovesOnlyFromTheFurthestLevelAndNeverForASinglePlay) {
  struct Case {
    int stored, levelNo;
    bool playOnce;
    int expected;
  };
  // A level above the stored progress (opened by other means) moves it by one, not to itself.
  const Case cases[] = {
      {0, 0, false, 1}, {3, 1, false, 3}, {3, 3, false, 4}, {2, 5, false, 3}, {2, 6, true, 2}};
  for (const Case& c : cases) {
    // A new engine for each case brings an empty store, so the cash found afterwards comes from
    // this one completion.
    Engine fresh;
    MainMenuManager::SelectedMode = Modes::BusParking;
    MainMenuManager::LevelNo = c.levelNo;
    MainMenuManager::IsPlayOnceLevel = c.playOnce;
    fresh.Store().SetInt("BusParkingLevels", c.stored);
    // This manager has no panels or texts assigned. Saving must work without them, since it
    // happens within the call to LevelCompleted.
    auto* m = GameObject::Create("m")->AddComponent<GamePlayManager>();
    m->LevelCompleted();
    EXPECT_EQ(fresh.Store().GetInt("BusParkingLevels"), c.expected) << "level " << c.levelNo;
    // Level 5 pays 6099, for example. A replay and a single play are paid as well, although
    // neither moves the progress.
    EXPECT_EQ(fresh.Store().GetInt("TotalCash"),
              1000 * c.levelNo + 1099);  // cash is paid either way
  }
  MainMenuManager::ResetSelection();
}

// The title depends on the mode and the description on the reason: running out of fuel reads GAME
// OVER in the city free drive but LEVEL FAILED in the offroad one.
TEST_F(GamePlayManagerTest, FailureTextsDependOnModeAndReasonAndThePanelFollowsFiveSecondsLater) {
  struct Case {
    Modes mode;
    Reason reason;
    const char* title;
    const char* description;
  };
  const Case cases[] = {
      {Modes::CityFreeDrive, Reason::OutOfFuel, "GAME OVER", "YOUR VEHICLE RAN OUT OF FUEL!!!"},
      {Modes::OffroadFreeDrive, Reason::OutOfFuel, "LEVEL FAILED",
       "YOUR VEHICLE RAN OUT OF FUEL!!!"},
      {Modes::BusParking, Reason::GotCrashed, "LEVEL FAILED",
       "VEHICLE GOT CRASHED WHILE PARKING!!!"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    MainMenuManager::SelectedMode = c.mode;
    // An open tutorial must be closed along with the failure, but without being marked as
    // completed, so that the stored flag stays 0.
    manager->_tutorial = GameObject::Create("Tutorial");  // still open when the level fails
    manager->LevelFailed(c.reason);
    manager->LevelCompleted();  // ignored after a failure
    EXPECT_EQ(store().GetInt("TotalCash"), 0);
    EXPECT_TRUE(manager->_preLevelFail->ActiveSelf());
    EXPECT_EQ(manager->_preLevelFailLabel->text, c.title);
    EXPECT_EQ(manager->_preLevelFailedDescription->text, c.description);
    // The two waits end at 4.9 and 5.1 s, either side of the change from the first failure notice
    // to the failure panel.
    engine.RunFor(4.9);
    EXPECT_FALSE(manager->_failPanel->ActiveSelf());
    engine.RunFor(0.2);
    EXPECT_TRUE(manager->_failPanel->ActiveSelf());
    EXPECT_FALSE(manager->_preLevelFail->ActiveSelf());
    EXPECT_FALSE(manager->_tutorial->ActiveSelf());
    EXPECT_EQ(store().GetInt("GPTutorialCompleted"), 0) << "closed, not read";
    EXPECT_EQ(manager->_levelFailLabel->text, c.title);
    EXPECT_EQ(manager->_levelFailCashTxt->text, "0$");
    EXPECT_FALSE(manager->GetCompletePanelActiveState());
  }
}

// Each pair reports a second outcome 3 s after the first, while the first one's sequence is still
// running. Cash, progress, reason and panels must all follow the first.
TEST_F(GamePlayManagerTest, TheFirstOutcomeEndsTheLevelAndLaterOnesChangeNothing) {
  enum class Outcome { Complete, OutOfFuel, Crash };
  struct Case {
    Outcome first, second;
  };
  const Case cases[] = {
      {Outcome::OutOfFuel, Outcome::Crash},
      {Outcome::Crash, Outcome::Complete},
      {Outcome::Complete, Outcome::OutOfFuel},
      {Outcome::Complete, Outcome::Complete},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SCOPED_TRACE(testing::Message() << "first " << static_cast<int>(c.first) << " then "
                                    << static_cast<int>(c.second));
    auto report = [&](Outcome outcome) {
      if (outcome == Outcome::Complete) manager->LevelCompleted();
      if (outcome == Outcome::OutOfFuel) manager->LevelFailed(Reason::OutOfFuel);
      if (outcome == Outcome::Crash) manager->LevelFailed(Reason::GotCrashed);
    };
    // Cleared for every case, because the amounts a completed case saved would otherwise still be
    // there when a failed case expects 0.
    store().SetInt("TotalCash", 0);  // the engine and its store outlive each case
    store().SetInt("CityPickDropLevels", 0);
    const bool completed = c.first == Outcome::Complete;
    report(c.first);
    engine.RunFor(3.0);
    report(c.second);
    // Had the second failure restarted the five-second wait, the panel would not appear until 8 s
    // and this check at 5.1 s would miss it.
    engine.RunFor(2.1);  // 5.1 s after the first: a failure's panel is up, however reported
    EXPECT_EQ(store().GetInt("TotalCash"), completed ? 2950 : 0);
    EXPECT_EQ(manager->_failPanel->ActiveSelf(), !completed);
    // Off in both kinds of case: after a failure the failure panel has replaced it by now, and
    // after a completion it was not opened.
    EXPECT_FALSE(manager->_preLevelFail->ActiveSelf());
    if (!completed) {
      const bool crash = c.first == Outcome::Crash;
      EXPECT_EQ(manager->FailedReason(), crash ? Reason::GotCrashed : Reason::OutOfFuel);
      EXPECT_EQ(manager->_preLevelFailedDescription->text,
                crash ? "VEHICLE GOT CRASHED WHILE PARKING!!!" : "YOUR VEHICLE RAN OUT OF FUEL!!!");
    }
    // Now 8.1 s after the first outcome, late enough for the complete panel, which must appear for
    // a completed level and stay away after a failure.
    engine.RunFor(3.0);
    EXPECT_EQ(manager->GetCompletePanelActiveState(), completed);
    EXPECT_EQ(store().GetInt("CityPickDropLevels"), completed ? 1 : 0);
  }
}

// Follows the sequence at five moments placed close to its changes: the fade gives way to the
// celebration between 1.9 and 2.1 s, and the panel opens and time stops between 7.4 and 7.6 s.
TEST_F(GamePlayManagerTest, TheCompletionSequenceFadesThenCelebratesThenStopsTimeAtThePanel) {
  struct Checkpoint {
    double at;  // seconds after completion
    bool fade, canvas, preComplete, panel;
    float timeScale;
  };
  const Checkpoint checkpoints[] = {
      {0.1, true, true, false, false, 1.0f},  {1.9, true, true, false, false, 1.0f},
      {2.1, false, false, true, false, 1.0f}, {7.4, false, false, true, false, 1.0f},
      {7.6, false, false, true, true, 0.0f},
  };
  manager->_uiCanvas->SetActive(true);
  manager->LevelCompleted();
  double now = 0.0;
  for (const Checkpoint& c : checkpoints) {
    // The times in the table count from completion, so each step runs just the difference: 0.1,
    // then 1.8, 0.2, 5.3 and 0.2 s.
    engine.RunFor(c.at - now);
    now = c.at;
    SCOPED_TRACE(testing::Message() << c.at << " s");
    EXPECT_EQ(manager->_fadePanel->ActiveSelf(), c.fade);
    EXPECT_EQ(manager->_uiCanvas->ActiveSelf(), c.canvas);
    EXPECT_EQ(manager->_preCompleteStuff->ActiveSelf(), c.preComplete);
    EXPECT_EQ(manager->GetCompletePanelActiveState(), c.panel);
    EXPECT_FLOAT_EQ(Time::TimeScale(), c.timeScale);
  }
}

TEST_F(GamePlayManagerTest, AnalyticsThatIsPresentButNotInitialisedCountsNothing) {
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(true);
  AnalyticsSdk::Get().Clear();
  // With this status the analytics component still registers itself but does not become
  // initialised, which is the state under test.
  AnalyticsSdk::Get().SetDependencyStatus(AnalyticsSdk::DependencyStatus::UnavailableOther);
  GameObject::Create("Analytics")->AddComponent<AnalyticsInitializer>();
  engine.RunFor(1.6);  // it registers 1.5 s after creation
  // Makes sure that the component is really there; otherwise the test would pass for the simpler
  // reason that there is no analytics at all.
  ASSERT_TRUE(AnalyticsInitializer::Instance());
  // A count that is not zero shows that the value is left untouched, rather than merely absent.
  store().SetInt("AllLevelsPlayedCount", 6);
  manager->LevelCompleted();
  EXPECT_EQ(store().GetInt("AllLevelsPlayedCount"), 6);
  EXPECT_TRUE(AnalyticsSdk::Get().Events().empty());
  EXPECT_EQ(store().GetInt("CountForRate"), 1);  // the rating counter does not depend on it
  // The SDK object is shared by the whole test program, so collection is switched off again for
  // the tests that follow.
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(false);
}

TEST_F(GamePlayManagerTest, NextGoesToTheNextLevelUpToTheTenthAndHomeAfterIt) {
  struct Case {
    int levelNo;
    bool playOnce;
    const char* sceneAfter;
    int levelAfter;
  };
  // Levels count from 0, so 9 is the tenth and last: Next then goes to the menu and leaves the
  // number alone. A level played once goes to the menu whatever its number.
  const Case cases[] = {
      {8, false, "GamePlayScenesManager", 9},
      {9, false, "MainMenu", 9},
      {2, true, "MainMenu", 2},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // The manager has to be created inside the host scene. In the first case the next scene has
    // the same name, so the name alone would not prove a reload; the dead Ref does.
    engine.Scenes().LoadSceneNow("GamePlayScenesManager");  // the level's own host scene
    MainMenuManager::LevelNo = c.levelNo;
    MainMenuManager::IsPlayOnceLevel = c.playOnce;
    auto* m = GameObject::Create("m")->AddComponent<GamePlayManager>();
    Ref<GamePlayManager> before = m;
    m->UIClick("Next");
    // Loading takes several frames, so the scene change is not finished when UIClick returns.
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    EXPECT_FALSE(before) << "the level's scene is replaced";
    EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), c.sceneAfter) << "level " << c.levelNo;
    EXPECT_EQ(MainMenuManager::LevelNo, c.levelAfter);
  }
}

TEST_F(GamePlayManagerTest, TheRatingCounterGrowsUntilRatedAndPlayedCountNeedsAnalytics) {
  manager->LevelCompleted();
  EXPECT_EQ(store().GetInt("CountForRate"), 1);
  EXPECT_EQ(store().GetInt("AllLevelsPlayedCount"), 0);
  // Without analytics the key is not written at all, which a count of 0 by itself could not show.
  EXPECT_FALSE(store().HasKey("AllLevelsPlayedCount"));

  TearDown();
  SetUp();
  // With the player marked as rated, the counter must stay at 2 after the completion below.
  store().SetInt("Rated", 1);
  store().SetInt("CountForRate", 2);
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(true);
  AnalyticsSdk::Get().Clear();
  auto* analytics = GameObject::Create("Analytics")->AddComponent<AnalyticsInitializer>();
  engine.RunFor(1.6);  // it registers 1.5 s after creation
  // Set by hand after the component has registered, so the outcome does not depend on the SDK's
  // own start-up.
  analytics->analyticsInitialized = true;
  store().SetInt("AllLevelsPlayedCount", 6);
  MainMenuManager::LevelNo = 0;
  manager->LevelCompleted();
  EXPECT_EQ(store().GetInt("CountForRate"), 2);
  EXPECT_EQ(store().GetInt("AllLevelsPlayedCount"), 7);
  // The second event carries the count after this completion, 7 and not the stored 6, and the
  // first names the level by its number from 0.
  EXPECT_EQ(AnalyticsSdk::Get().Events(),
            (std::vector<std::string>{"Level_0_Comp_Mode_CityPickDrop", "Totl_Times_Lvls_Plyd_7"}));
  AnalyticsSdk::Get().SetAnalyticsCollectionEnabled(false);
  AnalyticsSdk::Get().Clear();
}

// The prompt shows at the complete panel once the completions since the last "Later" pass 2,
// until the player has rated.
TEST_F(GamePlayManagerTest, TheRatingPromptShowsAtThePanelOnTheThirdCompletionUntilRated) {
  struct Case {
    int rated;
    int countBefore;
    bool shown;
  };
  // The completion is counted before the prompt is decided: 2 becomes 3, which is above 2 and
  // shows it, while 1 becomes 2 and does not. A rated player sees no prompt even at 7.
  const Case cases[] = {{0, 0, false}, {0, 1, false}, {0, 2, true}, {0, 7, true}, {1, 7, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    auto* reward = GameObject::Create("Rewards")->AddComponent<RewardHandler>();
    reward->_rateusPanelBottomRight = GameObject::Create("RateUsBottomRight");
    reward->_rateusPanelBottomRight->SetActive(false);
    store().SetInt("Rated", c.rated);
    store().SetInt("CountForRate", c.countBefore);
    manager->LevelCompleted();
    RunCompletion();
    ASSERT_TRUE(manager->GetCompletePanelActiveState());
    EXPECT_EQ(reward->_rateusPanelBottomRight->ActiveSelf(), c.shown)
        << "rated " << c.rated << ", " << c.countBefore << " completions before";
    // A live handler keeps the registration from the next case's.
    engine.Destroy(reward->gameObject);
    // The destruction takes effect with the next frame. Time stands still at the complete panel,
    // so this runs a number of frames and not seconds.
    engine.RunFrames(1);
  }
}

TEST_F(GamePlayManagerTest, ButtonsAreIgnoredWhileARewardIsInProgress) {
  auto* reward = GameObject::Create("Rewards")->AddComponent<RewardHandler>();
  // The handler registers some time after its creation. Until then the manager could not find it,
  // and the click below would go through despite the flag.
  engine.RunFor(1.6);
  ASSERT_EQ(RewardHandler::Instance(), reward);
  reward->_rewardInProgress = true;
  manager->CrashPanel->SetActive(true);
  manager->UIClick("NoContinueOnCrash");
  EXPECT_TRUE(manager->CrashPanel->ActiveSelf());
  EXPECT_FALSE(manager->IsLevelFinished());

  reward->_rewardInProgress = false;
  // The same click as before now closes the crash panel and ends the level as crashed, so the flag
  // alone had held it back.
  manager->UIClick("NoContinueOnCrash");
  EXPECT_FALSE(manager->CrashPanel->ActiveSelf());
  EXPECT_TRUE(manager->IsLevelFinished());
  EXPECT_EQ(manager->FailedReason(), Reason::GotCrashed);
}

}  // namespace
// A parking level whose bus crashed twice (each continued), with the parking manager's
// collision-warning camera up; the parking ground itself is not in this fixture.
static ParkingModeGPManager* ParkingLevelWithTwoCrashes(GamePlayManager& level) {
  MainMenuManager::SelectedMode = UiModeSelection::Modes::BusParking;
  auto* parking = GameObject::Create("Parking")->AddComponent<ParkingModeGPManager>();
  parking->_collisionWarningCamSpawned = GameObject::Create("WarningCam");
  // The bus carries its own collision checker, so the hits are counted on the spawned bus that the
  // manager holds as its active player.
  level._busPlayers = {Prefab("Bus", [] {
    GameObject* bus = GameObject::Create("Bus");
    bus->AddComponent<CollisionChecker>();
    return bus;
  })};
  level.SpawnBusPlayer(Vector3::Zero(), Quaternion::Identity());
  auto* checker = level.GetActivePlayer()->GetComponent<CollisionChecker>();
  Collision hit;
  hit.gameObject = GameObject::Create("Cone");
  for (int i = 0; i < 2; ++i) {
    checker->OnCollisionEnter(hit);
    // Clearing the flag is what continuing after a crash does here. It makes the checker ready for
    // the next contact, so the second call counts as a hit of its own.
    checker->OneTimeCollision = false;
  }
  return parking;
}

TEST_F(GamePlayManagerTest, AParkingLevelPaysLessForEachHitAndTakesTheWarningCameraDown) {
  ParkingModeGPManager* parking = ParkingLevelWithTwoCrashes(*manager);
  manager->LevelCompleted();
  // Level 0 pays 1099, and two hits at 10 each take off 20. The same deduction sits at index 1 of
  // the table.
  EXPECT_EQ(store().GetInt("TotalCash"), 1099 - 20);  // no driving display: no skill
  EXPECT_EQ(manager->StatCounts()[1], -20);
  // Checked without running a frame: the camera goes down in the call itself, not later in the
  // completion sequence.
  EXPECT_FALSE(parking->GetCollisionWarningCam()->ActiveSelf());
}

TEST_F(GamePlayManagerTest, AFailedParkingLevelTakesTheWarningCameraDown) {
  ParkingModeGPManager* parking = ParkingLevelWithTwoCrashes(*manager);
  manager->LevelFailed(GamePlayManager::LevelFailedReason::GotCrashed);
  // A failure takes the same camera down just as promptly, well before the failure panel opens.
  EXPECT_FALSE(parking->GetCollisionWarningCam()->ActiveSelf());
}

}  // namespace wh

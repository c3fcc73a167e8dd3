// The advertising manager's start-up, its policy for each format (when each is requested, asked
// for again, and never shown), the reward fallbacks and the no-internet panel, read from the
// local ad network's log.
#include <gtest/gtest.h>

#include <optional>

#include "platform/sdk/AppOpenAd.h"
#include "services/AdsManager.h"
#include "services/LoadingFullScreenAd.h"
#include "services/RewardHandler.h"
#include "support/AdsManagerFixture.h"

namespace wh {
namespace {

using AdsManagerTest = AdsManagerFixture;
using Fixture = AdsManagerFixture;
using Format = ads::AdFormat;

TEST_F(AdsManagerTest, StartsAfterItsDelayAndHandsOverWithTheStartInterstitial) {
  Start([](AdsManager& m) {
    m._fullScreenAdAtStart = AdsManager::ShowFullScreenAdAtStart::Interstitial;
  });
  // The two runs bracket the delay: nothing is registered at 1.5 s, and the manager is there at
  // 1.7 s.
  engine.RunFor(1.5);
  EXPECT_EQ(AdsManager::Instance(), nullptr) << "registered before its delay";
  EXPECT_EQ(IAdsManager::Instance(), nullptr);
  engine.RunFor(0.2);
  EXPECT_EQ(AdsManager::Instance(), manager.Get());

  // A value of -1 means not seen yet. The test on openedAt keeps the first moment the ad was
  // showing, and later polls do not overwrite it.
  double openedAt = -1, activeAt = -1;
  RunUntil(
      [&] {
        if (openedAt < 0 && Showing(Format::Interstitial)) openedAt = network->Now();
        if (engine.Scenes().GetSceneByName("Next")->IsLoaded()) activeAt = network->Now();
        return activeAt >= 0;
      },
      30.0);
  // Both times have to be real before they are subtracted, or a leftover -1 would give a
  // meaningless gap.
  ASSERT_GE(openedAt, 0) << "no interstitial on the way to the next scene";
  ASSERT_GE(activeAt, 0);
  // The small allowance absorbs rounding in the difference of two clock readings.
  EXPECT_GE(activeAt - openedAt, 1.0 - 1e-6) << "the next scene woke under the start ad";
  EXPECT_TRUE(manager) << "the manager went with the start-up scene";

  // Three slots requested half a second apart.
  auto requests = Log("request", Format::Interstitial);
  // At least three and not exactly three, because an interstitial that closes asks for its slot
  // again. The first three in the log are the start-up ones, in slot order.
  ASSERT_GE(requests.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(requests[i]["unit"], "inter-" + std::to_string(i));
  EXPECT_NEAR(requests[1]["t"].get<double>() - requests[0]["t"].get<double>(), 0.5, 0.05);
  EXPECT_NEAR(requests[2]["t"].get<double>() - requests[1]["t"].get<double>(), 0.5, 0.05);
}

TEST_F(AdsManagerTest, RewardedFormatsAreRequestedSoonAfterTheSdkIsReadyAndAppOpenAtTheHandOver) {
  Start();
  RunUntil([this] { return manager->IsSdkReady(); }, 10.0);
  // The delays are measured from this moment and not from the start, so the time the SDK takes to
  // get ready does not affect them.
  const double readyAt = network->Now();
  RunUntil([this] { return Count("request", Format::Rewarded) > 0; }, 10.0);
  EXPECT_NEAR(network->Now() - readyAt, 3.0, 0.1);
  // The rewarded interstitial is due at 2.5 s and the rewarded ad at 3.0 s, so its request is
  // already in the log when the wait above ends.
  auto rewardedInter = Log("request", Format::RewardedInterstitial);
  ASSERT_EQ(rewardedInter.size(), 1u);
  EXPECT_NEAR(rewardedInter[0]["t"].get<double>() - readyAt, 2.5, 0.1);
  RunUntil([this] { return manager->HasHandedOver(); }, 30.0);
  EXPECT_GE(Count("request", Format::AppOpen), 1);
  EXPECT_FALSE(manager->LockAppOpenAd) << "the start-up lock outlived the hand-over";
}

// One row per rule of the policy: the network's settings, what is arranged once the hand-over
// is over, what is done, and how many requests or openings of a format (none: of any) the
// network sees because of it.
struct PolicyRow {
  const char* rule;
  // Applied before the manager starts, so that it also affects the loads made during start-up.
  std::function<void(ads::AdsSettings&)> network;
  // Runs after the hand-over but before the first count, so requests it causes are not held
  // against the rule.
  std::function<void(Fixture&)> arrange;
  std::function<void(Fixture&)> act;
  const char* event;
  // Left empty to add up the event over the formats listed in CountAny.
  std::optional<Format> format;
  // The growth of the count while act runs and for one second after, not the total in the log.
  int expected;
};

class PolicyTest : public AdsManagerFixture {
 public:
  // GoogleTest leaves TestBody abstract, and this empty one lets a row create the fixture as a
  // plain local object. SetUp and TearDown are not called for such an object, so it depends on its
  // constructor and destructor.
  void TestBody() override {}
  int CountAny(const char* event, std::optional<Format> format) const {
    if (format) return Count(event, *format);
    int total = 0;
    // The formats are listed by hand, so a new one has to be added here to be part of the total.
    for (Format each : {Format::Banner, Format::Interstitial, Format::Rewarded,
                        Format::RewardedInterstitial, Format::AppOpen}) {
      total += Count(event, each);
    }
    return total;
  }
};

void ShowAndCloseInterstitial(Fixture& f) {
  f.manager->ShowInterstitial();
  // Gives the ad two frames to open, so that there is something to close.
  f.engine.RunFrames(2);
  f.CloseEarly();
}

// Sends the app to the background and straight back with no frame between. Coming back is what
// raises the app-open ad.
void Foreground(Fixture& f) {
  f.engine.App().NotifyPause(true);
  f.engine.App().NotifyPause(false);
}

void WaitOutTheHold(Fixture& f) {
  // Runs slightly past the hold, so that a row which expects no app-open ad is refused for its own
  // reason and not because of the hold.
  f.engine.RunFor(AdsManager::kFullScreenHoldSeconds + 0.2);
}

void ForegroundAndWait(Fixture& f) {
  Foreground(f);
  // The ad does not open at once on returning, as a loading panel comes first, and 1.5 s leaves
  // time for both.
  f.engine.RunFor(1.5);
}

void NoFill(ads::AdsSettings& settings, Format format) {
  settings.Of(format).fillRate = 0.0f;
}

// An empty {} is an empty function, which the loop tests for and skips. Rows that expect 0 mostly
// set up everything else the ad needs, so that one condition is left to stop it.
const PolicyRow kPolicy[] = {
    {"an interstitial closing asks for its slot again",
     {},
     {},
     ShowAndCloseInterstitial,
     "request",
     Format::Interstitial,
     1},
    {"a show finding no ready slot asks for every slot",
     [](ads::AdsSettings& s) { NoFill(s, Format::Interstitial); },
     {},
     [](Fixture& f) {
       f.manager->ShowInterstitial();
       // Slot requests are spread out, half a second apart at start-up. Three of them at 0, 0.5
       // and 1.0 s fit into 1.2 s.
       f.engine.RunFor(1.2);
     },
     "request",
     Format::Interstitial,
     3},
    {"a ready check finding no slot asks for them too",
     [](ads::AdsSettings& s) { NoFill(s, Format::Interstitial); },
     {},
     [](Fixture& f) {
       // The check is not a pure question: when it finds no slot ready it also starts the requests
       // counted here.
       EXPECT_FALSE(f.manager->CheckIfInterIsLoaded());
       f.engine.RunFor(1.2);
     },
     "request",
     Format::Interstitial,
     3},
    {"a rewarded ad closing asks again",
     {},
     {},
     [](Fixture& f) {
       f.manager->ShowRewardedVideoAd();
       f.engine.RunFrames(2);
       // Closed before the reward is earned, so the new request depends on the close and not on a
       // reward.
       f.CloseEarly();
     },
     "request",
     Format::Rewarded,
     1},
    {"a rewarded check finding none asks",
     [](ads::AdsSettings& s) { NoFill(s, Format::Rewarded); },
     {},
     [](Fixture& f) { EXPECT_FALSE(f.manager->CheckIfRewardVidAdIsLoaded()); },
     "request",
     Format::Rewarded,
     1},
    {"a rewarded interstitial closing asks again",
     {},
     {},
     [](Fixture& f) {
       f.manager->ShowRewardedInterstitial();
       f.engine.RunFrames(2);
       f.CloseEarly();
     },
     "request",
     Format::RewardedInterstitial,
     1},
    {"a rewarded interstitial show finding none asks",
     [](ads::AdsSettings& s) { NoFill(s, Format::RewardedInterstitial); },
     {},
     [](Fixture& f) { f.manager->ShowRewardedInterstitial(); },
     "request",
     Format::RewardedInterstitial,
     1},
    {"an app-open ad closing asks again",
     {},
     WaitOutTheHold,
     [](Fixture& f) {
       f.manager->ShowAppOpenAd();
       f.engine.RunFrames(2);
       f.CloseEarly();
     },
     "request",
     Format::AppOpen,
     1},
    {"the foreground with no app-open ad ready asks for one",
     [](ads::AdsSettings& s) { NoFill(s, Format::AppOpen); }, WaitOutTheHold, ForegroundAndWait,
     "request", Format::AppOpen, 1},
    {"the foreground shows the app-open ad",
     {},
     WaitOutTheHold,
     ForegroundAndWait,
     "opened",
     Format::AppOpen,
     1},
    {"no app-open ad while _showAppOpenAd is off",
     {},
     [](Fixture& f) {
       WaitOutTheHold(f);
       f.manager->_showAppOpenAd = false;
     },
     ForegroundAndWait,
     "opened",
     Format::AppOpen,
     0},
    {"no app-open ad while another full-screen ad shows",
     {},
     WaitOutTheHold,
     [](Fixture& f) {
       f.manager->ShowInterstitial();
       f.engine.RunFrames(2);
       // Tries both ways in, the return to the foreground and the direct call, while the
       // interstitial is still open.
       Foreground(f);
       f.manager->ShowAppOpenAd();
       f.engine.RunFor(1.5);
     },
     "opened",
     Format::AppOpen,
     0},
    {"no app-open ad within 2 s of closing another",
     {},
     WaitOutTheHold,
     [](Fixture& f) {
       ShowAndCloseInterstitial(f);
       // The return comes 1.5 s after the close, inside the 2 s. The run then goes on well past
       // that limit, so a count of 0 also shows that a refused ad is not tried again later.
       f.engine.RunFor(1.5);
       ForegroundAndWait(f);
     },
     "opened",
     Format::AppOpen,
     0},
    {"an app-open ad again once 2 s have passed after a close",
     {},
     WaitOutTheHold,
     [](Fixture& f) {
       ShowAndCloseInterstitial(f);
       // The same steps as the row above with 2.2 s in place of 1.5 s, so the pair pins the limit
       // from both sides.
       f.engine.RunFor(2.2);
       ForegroundAndWait(f);
     },
     "opened",
     Format::AppOpen,
     1},
    {"no app-open ad while a load or a break holds the lock",
     {},
     [](Fixture& f) {
       WaitOutTheHold(f);
       f.manager->LockAppOpenAd = true;
     },
     [](Fixture& f) {
       // The lock has to stop the automatic raise and the direct call alike.
       ForegroundAndWait(f);
       f.manager->ShowAppOpenAd();
     },
     "opened",
     Format::AppOpen,
     0},
    {"no second raise while the loading panel is up",
     {},
     WaitOutTheHold,
     [](Fixture& f) {
       Foreground(f);
       // After 0.3 s the panel of the first return is still up, so the second return falls within
       // it. Two returns, one opening.
       f.engine.RunFor(0.3);
       ForegroundAndWait(f);
     },
     "opened",
     Format::AppOpen,
     1},
    {"no ad of any kind on a device with too little memory",
     {},
     [](Fixture& f) { f.manager->_minMemSize = 1e9f; },
     [](Fixture& f) {
       // The ads were loaded before the memory limit was raised, so the shows are refused although
       // there is something to show.
       f.manager->ShowInterstitial();
       f.manager->ShowRewardedVideoAd();
       f.manager->ShowRewardedInterstitial();
       f.manager->ShowAppOpenAd();
       f.manager->ShowBannerTopLeft();
       EXPECT_FALSE(f.manager->CheckIfRewardInterRewardVidAdIsLoaded());
       // Without this wait the hold could explain the missing app-open ad, and the memory rule
       // would go untested.
       WaitOutTheHold(f);
       ForegroundAndWait(f);
     },
     "opened",
     std::nullopt,
     0},
};

TEST(AdsPolicy, EachRuleOfThePolicyTable) {
  for (const PolicyRow& row : kPolicy) {
    SCOPED_TRACE(row.rule);
    // A new engine, network and manager for every row, so that counts, locks and timers do not
    // carry over from one rule to the next.
    PolicyTest f;
    if (row.network) row.network(f.settings);
    f.StartAndHandOver();
    // An assert leaves the function, so a failure here also skips the remaining rows.
    ASSERT_TRUE(f.manager->IsSdkReady());
    if (row.arrange) row.arrange(f);
    // Start-up has already made requests of its own, so only the difference from this count
    // belongs to the rule.
    const int before = f.CountAny(row.event, row.format);
    row.act(f);
    // Gives requests that follow after a delay time to reach the log.
    f.engine.RunFor(1.0);
    EXPECT_EQ(f.CountAny(row.event, row.format) - before, row.expected);
  }
}

// Which format a reward offer shows when some are missing, and what the handler hears.
TEST(AdsRewards, TheOfferFallsBackFromRewardedToRewardedInterstitialToInterstitial) {
  struct Row {
    bool rewarded, rewardedInter, inter;
    Format shown;  // Banner: nothing
  };
  const Row rows[] = {
      {true, true, true, Format::Rewarded},
      {false, true, true, Format::RewardedInterstitial},
      {false, false, true, Format::Interstitial},
      {false, false, false, Format::Banner},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(ads::AdFormatName(row.shown));
    PolicyTest f;
    // A rate of 1 or 0 makes a format certainly present or certainly missing, which leaves no
    // chance in the fallback order.
    f.settings.Of(Format::Rewarded).fillRate = row.rewarded ? 1.0f : 0.0f;
    f.settings.Of(Format::RewardedInterstitial).fillRate = row.rewardedInter ? 1.0f : 0.0f;
    f.settings.Of(Format::Interstitial).fillRate = row.inter ? 1.0f : 0.0f;
    f.StartAndHandOver();
    auto* handler = GameObject::Create("Rewards")->AddComponent<RewardHandler>();
    std::vector<bool> outcomes;
    handler->onRewardOutcome = [&](bool granted, AdsManager::RewardUnsuccessfulReason) {
      outcomes.push_back(granted);
    };
    // The handler hears nothing until its registration delay is over, so an offer shown earlier
    // would give no outcome.
    f.engine.RunFor(RewardHandler::kRegistrationDelay + 0.1);
    EXPECT_EQ(f.manager->CheckIfRewardInterRewardVidAdIsLoaded(), row.shown != Format::Banner);
    f.manager->ShowLoadedRewardInterRewardVidAds();
    f.engine.RunFrames(2);
    if (row.shown == Format::Banner) {
      // With no format loaded the offer opens nothing and reports nothing, not even a failure.
      EXPECT_EQ(f.network->Showing(), nullptr);
      EXPECT_TRUE(outcomes.empty());
      continue;
    }
    ASSERT_TRUE(f.Showing(row.shown));
    // An interstitial standing in pays on its close, however short the watch.
    if (row.shown == Format::Interstitial) {
      f.CloseEarly();
    } else {
      f.WatchAndClose();
    }
    // Comparing the whole list checks the count as well as the value: a second grant, or a
    // cancellation sent on the close, would make it longer.
    EXPECT_EQ(outcomes, std::vector<bool>{true}) << "granted once, no cancellation";
  }
}

TEST_F(AdsManagerTest, ARewardedAdClosedBeforeItsRewardReportsTheUserClosedIt) {
  StartAndHandOver();
  auto* handler = GameObject::Create("Rewards")->AddComponent<RewardHandler>();
  std::vector<AdsManager::RewardUnsuccessfulReason> failures;
  int granted = 0;
  handler->onRewardOutcome = [&](bool ok, AdsManager::RewardUnsuccessfulReason reason) {
    // push_back returns void, so the comma and the 0 give both branches of the conditional the
    // same int type.
    ok ? ++granted : (failures.push_back(reason), 0);
  };
  engine.RunFor(RewardHandler::kRegistrationDelay + 0.1);
  manager->ShowRewardedVideoAd();
  engine.RunFrames(2);
  ASSERT_TRUE(Showing(Format::Rewarded));
  CloseEarly();
  EXPECT_EQ(granted, 0);
  EXPECT_EQ(failures, std::vector<AdsManager::RewardUnsuccessfulReason>{
                          AdsManager::RewardUnsuccessfulReason::UserClosedAd});
}

// Each row sets the clock before the card, may set it again while the card is up, and checks what
// is left after the close. In the last row the clock is 0 before, 1 is asked for during the card,
// and 1 applies afterwards.
TEST_F(AdsManagerTest, TheGameIsHeldStillWhileACardIsUpAndGetsTheClockOthersSetMeanwhile) {
  StartAndHandOver();
  struct Row {
    const char* what;
    float before;
    std::optional<float> setDuringCard;
    float after;
  };
  const Row rows[] = {
      {"running before the card", 1.0f, std::nullopt, 1.0f},
      {"paused before the card", 0.0f, std::nullopt, 0.0f},
      {"a break's freeze ends while the card is up", 0.0f, 1.0f, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Time::SetTimeScale(row.before);
    // Also clears the hold that the card of the previous row left behind.
    engine.RunFor(AdsManager::kFullScreenHoldSeconds + 0.2);
    const double gameTime = Time::SinceStart();
    manager->ShowInterstitial();
    engine.RunFor(0.5);
    ASSERT_TRUE(Showing(Format::Interstitial));
    // The tolerance leaves room for about one frame of game time before the freeze takes hold, far
    // less than the 0.5 s that just passed.
    EXPECT_NEAR(Time::SinceStart(), gameTime, 0.02) << "the game ran under the card";
    if (row.setDuringCard) {
      Time::SetTimeScale(*row.setDuringCard);
      engine.RunFor(0.5);
      // The request for 1 is remembered but not applied: the clock stays at 0 until the card
      // closes.
      EXPECT_EQ(Time::TimeScale(), 0.0f);
    }
    CloseEarly();
    EXPECT_EQ(Time::TimeScale(), row.after);
  }
}

TEST_F(AdsManagerTest, EmptyUnitSettings) {
  // An empty interstitial unit loads nothing for its slot; the other formats fall back to the
  // network's test unit.
  StartAndHandOver([](AdsManager& m) {
    // Slot 0 gets an empty unit and slot 1 a real one, so the skipped slot is seen not to stop the
    // one after it.
    m._interstitialIDArray = {"", "inter-1"};
    m._rewardedVideoID.clear();
    m._appOpenId.clear();
  });
  auto inter = Log("request", Format::Interstitial);
  // The loop below would pass without checking anything if the log were empty.
  ASSERT_FALSE(inter.empty());
  for (const auto& line : inter) EXPECT_EQ(line["unit"], "inter-1");
  EXPECT_FALSE(manager->InterstitialSlotReady(0));
  EXPECT_TRUE(manager->InterstitialSlotReady(1));
  // at(0) throws when nothing was requested, so a missing request fails the test and does not read
  // past the end.
  EXPECT_EQ(Log("request", Format::Rewarded).at(0)["unit"], settings.TestUnit(Format::Rewarded));
  EXPECT_EQ(Log("request", Format::AppOpen).at(0)["unit"], settings.TestUnit(Format::AppOpen));
}

TEST_F(AdsManagerTest, NoInternetFreezesTheGameBehindThePanelUntilContinue) {
  Ref<GameObject> panel;
  int breaksRestarted = 0;
  StartAndHandOver([&](AdsManager& m) {
    // Checks once a second in place of the default wait, so the 1.1 s run below is sure to contain
    // one.
    m._waitToRecheckInternetConnection = 1.0f;
    // A child of the manager, so it stays with the manager when the start-up scene goes.
    panel = GameObject::Create("NoInternet", m.transform);
    panel->SetActive(false);
    m._noInternetPanel = panel;
    m.restartCommercialBreak = [&] { ++breaksRestarted; };
  });
  EXPECT_FALSE(panel->ActiveSelf()) << "online, yet the panel is up";
  engine.App().SetInternetReachability(NetworkReachability::NotReachable);
  engine.RunFor(1.1);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);

  // Still offline: continue closes it, and the next check is a full minute away.
  manager->ContinueClick();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(breaksRestarted, 0) << "no level is running";
  // Together with the 1.2 s below this makes 60.2 s, just over the minute. The shorter wait set
  // above does not apply after continue, or the panel would be back within these 59 s.
  engine.RunFor(59.0);
  EXPECT_FALSE(panel->ActiveSelf());
  engine.RunFor(1.2);
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(AdsManagerTest, NoInternetPanelOverAPausedGameLeavesItPaused) {
  Ref<GameObject> panel;
  StartAndHandOver([&](AdsManager& m) {
    m._waitToRecheckInternetConnection = 1.0f;
    panel = GameObject::Create("NoInternet", m.transform);
    panel->SetActive(false);
    m._noInternetPanel = panel;
  });
  // Paused before the panel comes up, so continue has to bring back the earlier 0. Setting the
  // clock to 1 on every continue would pass the test above and fail here.
  Time::SetTimeScale(0.0f);
  engine.App().SetInternetReachability(NetworkReachability::NotReachable);
  engine.RunFor(1.1);
  ASSERT_TRUE(panel->ActiveSelf());
  manager->ContinueClick();
  EXPECT_EQ(Time::TimeScale(), 0.0f);
}

}  // namespace
}  // namespace wh

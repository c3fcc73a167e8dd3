// The consent flow in front of the advertising manager: the form when one is required, ads
// only once the player allows them, the update's errors, refusal meaning no ad request at all,
// and the privacy options changing the answer mid-run.
#include <gtest/gtest.h>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "services/AnalyticsInitializer.h"
#include "services/ConsentManager.h"
#include "support/AdsManagerFixture.h"
#include "support/ScriptedConsentForm.h"

namespace wh {
namespace {

using consent::ConsentChoice;
using consent::ConsentSdk;
using consent::RunConsent;

using FakeView = test::ScriptedConsentForm;

// Members are public because the free function StartsOfflineAndFollowsCanRequestAds drives the
// fixture from outside the class.
class ConsentManagerTest : public AdsManagerFixture {
 public:
  // The run's consent SDK (memory only) and an advertising manager behind the consent flow.
  void StartWith(RunConsent run) {
    // The engine takes ownership and the fixture keeps only the address. The SDK and its form view
    // have to be in place before Start brings up the manager that consults them.
    sdk = &engine.AddSystem(std::make_unique<ConsentSdk>("", run));
    sdk->SetFormView(&view);
    Start(
        [](AdsManager& m) { m._consentController = m.gameObject->AddComponent<ConsentManager>(); });
  }
  int AllLogLines() const { return static_cast<int>(network->LogLines().size()); }
  // Every kind of ad the manager would ask for.
  void AskForEverything() {
    manager->LoadInterstitials();
    manager->LoadVideoAD();
    manager->LoadRewardedInterstitial();
    manager->LoadAppOpenAd();
    manager->ShowBannerTopLeft();
    manager->ShowInterstitial();
    // Two seconds let a delayed request reach the network's log; a check straight after the calls
    // could miss it.
    engine.RunFor(2.0);
  }

  FakeView view;
  ConsentSdk* sdk = nullptr;
};

TEST_F(ConsentManagerTest, ARequiredFormComesFirstAndAdsStartOnlyOnceThePlayerAccepts) {
  StartWith(RunConsent::Stored);
  // Waits for the form instead of a fixed time; the assertion after it matters because Say answers
  // a form that is open.
  RunUntil([this] { return view.opened > 0; }, 5.0);
  ASSERT_EQ(view.opened, 1);
  // Ten seconds without an answer show that no timeout lets the start-up slip past the form.
  engine.RunFor(10.0);
  EXPECT_FALSE(manager->IsSdkReady());
  EXPECT_FALSE(manager->HasHandedOver()) << "the menu came before the player answered";
  // The streamed message is evaluated only when the check fails, and then the log has at least one
  // line, so front() is valid.
  EXPECT_EQ(AllLogLines(), 0) << network->LogLines().front();
  // The first value allows ads and the second statistics, as the later tests show by setting them
  // apart.
  view.Say({true, true});
  RunUntil([this] { return manager->HasHandedOver(); }, 30.0);
  EXPECT_TRUE(manager->IsSdkReady());
  engine.RunFor(4.0);
  EXPECT_GE(Count("request", Format::Interstitial), 1);
}

TEST_F(ConsentManagerTest, GatheringCompletesWithoutMessageOrFormWhenAdsAreAlreadyAllowed) {
  // Does without StartWith, so that GatherConsent is called directly and its callback can be
  // observed with no advertising manager in between.
  sdk = &engine.AddSystem(std::make_unique<ConsentSdk>("", RunConsent::Granted));
  sdk->SetFormView(&view);
  auto* consent = GameObject::Create("Consent")->AddComponent<ConsentManager>();
  bool done = false;
  // Starts with a value, so that a nullopt at the end can only have come from the callback.
  std::optional<std::string> message = "unset";
  consent->GatherConsent([&](std::optional<std::string> m) {
    done = true;
    message = m;
  });
  engine.RunFrames(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(message, std::nullopt);
  EXPECT_EQ(view.opened, 0);
  ASSERT_TRUE(sdk->LastParameters());
  EXPECT_FALSE(sdk->LastParameters()->tagForUnderAgeOfConsent);
}

// Offline, the update fails: the manager logs the error and follows what the SDK already knew.
void StartsOfflineAndFollowsCanRequestAds(ConsentManagerTest& t, RunConsent run, bool adsStart) {
  // The network goes away before the consent flow starts, so its first update already fails.
  t.engine.App().SetInternetReachability(NetworkReachability::NotReachable);
  std::vector<std::string> warnings;
  // The sink writes into a local vector by reference, so it must be removed before this function
  // returns.
  const int sink = Log::AddSink([&](const LogLine& line) {
    if (line.level == LogLevel::Warning) warnings.push_back(line.text);
  });
  t.StartWith(run);
  t.RunUntil([&] { return t.manager->HasHandedOver(); }, 30.0);
  Log::RemoveSink(sink);
  EXPECT_EQ(t.view.opened, 0);
  EXPECT_TRUE(t.manager->HasHandedOver());
  // Both callers reach the hand-over; only the consent known beforehand decides whether ads start,
  // true for Granted and false for Stored with no answer yet.
  EXPECT_EQ(t.manager->IsSdkReady(), adsStart);
  int logged = 0;
  for (const auto& w : warnings) {
    // Each match adds 1, so the total must be exactly one: a silent failure and a repeated report
    // both fail, while unrelated warnings are ignored.
    logged +=
        w.starts_with("Failed to gather consent with error: Consent information update failed");
  }
  EXPECT_EQ(logged, 1);
}

TEST_F(ConsentManagerTest, AnUpdateErrorWithConsentKnownStillStartsAds) {
  StartsOfflineAndFollowsCanRequestAds(*this, RunConsent::Granted, true);
}

TEST_F(ConsentManagerTest, AnUpdateErrorBeforeAnyAnswerGoesOnWithoutAds) {
  StartsOfflineAndFollowsCanRequestAds(*this, RunConsent::Stored, false);
}

TEST_F(ConsentManagerTest, ARefusedPlayerCausesNoAdRequestAtAll) {
  StartWith(RunConsent::Denied);
  RunUntil([this] { return manager->HasHandedOver(); }, 30.0);
  // Refusal must not block the game: the hand-over still takes place, just without the advertising
  // SDK.
  EXPECT_TRUE(manager->HasHandedOver());
  AskForEverything();
  EXPECT_FALSE(manager->CheckIfRewardInterRewardVidAdIsLoaded());
  EXPECT_EQ(AllLogLines(), 0) << network->LogLines().front();
}

TEST_F(ConsentManagerTest, ThePrivacyOptionsWithdrawAndGiveConsentMidRun) {
  StartWith(RunConsent::Granted);
  RunUntil([this] { return manager->HasHandedOver(); }, 30.0);
  engine.RunFor(4.0);
  manager->ShowBannerTopLeft();
  engine.RunFor(1.0);
  // A banner has to be up first, or the empty list after the refusal would prove nothing.
  ASSERT_EQ(network->VisibleBanners().size(), 1u);

  manager->ShowPrivacyOptionsForm();
  ASSERT_EQ(view.opened, 1);
  view.Say({false, false});
  engine.RunFrames(2);
  EXPECT_FALSE(sdk->CanRequestAds());
  EXPECT_TRUE(network->VisibleBanners().empty()) << "a banner stayed up after the refusal";
  // The log already holds lines from the time ads were allowed, so the check compares counts.
  // Taken after the refusal has settled, the count includes whatever taking down the banner
  // logged.
  const int before = AllLogLines();
  AskForEverything();
  EXPECT_EQ(AllLogLines(), before) << network->LogLines().back();

  manager->ShowPrivacyOptionsForm();
  view.Say({true, false});
  engine.RunFrames(2);
  EXPECT_TRUE(manager->IsSdkReady());
  manager->ShowInterstitial();
  engine.RunFrames(2);
  EXPECT_TRUE(Showing(Format::Interstitial));
  // The active scene is still the one handed over to, so giving consent again resumed ads without
  // moving the player.
  EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Next") << "a second hand-over";
}

TEST_F(ConsentManagerTest, ConsentGivenAfterTheHandOverStartsTheSdkWithoutLoadingAnotherScene) {
  StartWith(RunConsent::Denied);
  // Next in the build order after the scene handed over to.
  bool laterLoaded = false;
  engine.Scenes().Register("Later", [&](Scene&) { laterLoaded = true; });
  RunUntil([this] { return manager->HasHandedOver(); }, 30.0);
  // Unlike the test above, the SDK has never started here, so the later consent has to bring it up
  // from nothing.
  EXPECT_FALSE(manager->IsSdkStarted());
  manager->ShowPrivacyOptionsForm();
  view.Say({true, true});
  RunUntil([this] { return manager->IsSdkReady(); }, 5.0);
  EXPECT_TRUE(manager->IsSdkReady());
  // Leaves time for a late hand-over, which would load the scene registered above.
  engine.RunFor(10.0);
  EXPECT_FALSE(laterLoaded) << "the SDK's start handed over once more";
  EXPECT_EQ(engine.Scenes().GetActiveScene()->Name(), "Next");
}

TEST_F(ConsentManagerTest, AnalyticsCollectionFollowsThePrivacyChoice) {
  StartWith(RunConsent::Granted);
  GameObject::Create("Analytics")->AddComponent<AnalyticsInitializer>();
  RunUntil([this] { return manager->HasHandedOver(); }, 30.0);
  // Relies on the hand-over coming later than the initializer's own delayed registration.
  ASSERT_TRUE(AnalyticsInitializer::Instance()->analyticsInitialized);
  EXPECT_TRUE(AnalyticsSdk::Get().CollectionEnabled());
  manager->ShowPrivacyOptionsForm();
  // Ads stay allowed and only statistics are refused, so the collection flag must follow the
  // second value and not the first.
  view.Say({true, false});
  engine.RunFrames(2);
  EXPECT_FALSE(AnalyticsSdk::Get().CollectionEnabled());
  AnalyticsInitializer::LogEventIfReady("Clicked_MoreGames");
  EXPECT_TRUE(AnalyticsSdk::Get().Events().empty());
}

}  // namespace
}  // namespace wh

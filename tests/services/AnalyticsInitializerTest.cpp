// The analytics start-up: nothing before 1.5 s and the dependency check's continuation, nothing
// on a device whose check fails, one initializer for the whole run, and the player's refusal.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "services/AnalyticsInitializer.h"

namespace wh {
namespace {

// Members are public and each test gets a fresh fixture, so the engine and its game objects do not
// carry over from one test to the next.
class AnalyticsInitializerTest : public ::testing::Test {
 public:
  AnalyticsInitializer* Make(const char* name = "Analytics") {
    return GameObject::Create(name)->AddComponent<AnalyticsInitializer>();
  }
  // Frames until the initializer registers; returns the frames it took.
  void RunUntilRegistered() {
    // Capped at 200 frames, so an initializer that never registers fails the caller's assertion
    // instead of hanging the run.
    for (int i = 0; i < 200 && !AnalyticsInitializer::Instance(); ++i) engine.RunFrame();
  }
  Engine engine;
};

TEST_F(AnalyticsInitializerTest, EventsAreSentOnlyOnceTheCheckHasCompletedOnTheMainThread) {
  AnalyticsInitializer* analytics = Make();
  // 1.4 s is just short of the 1.5 s delay, so no instance exists yet and the event logged next
  // has nobody to send it.
  engine.RunFor(1.4);
  AnalyticsInitializer::LogEventIfReady("Clicked_MoreGames");
  EXPECT_EQ(AnalyticsInitializer::Instance(), nullptr);
  RunUntilRegistered();
  ASSERT_EQ(AnalyticsInitializer::Instance(), analytics);
  // Registering and being initialised are separate steps: the loop stops in the frame that
  // registers, and the check's continuation needs one more.
  EXPECT_FALSE(analytics->analyticsInitialized) << "initialised before the check completed";
  AnalyticsInitializer::LogEventIfReady("Clicked_Mode_BusParking");
  EXPECT_FALSE(AnalyticsSdk::Get().CollectionEnabled());
  engine.RunFrame();
  EXPECT_TRUE(analytics->analyticsInitialized);
  EXPECT_EQ(analytics->app, AnalyticsSdk::Get().DefaultInstance());
  AnalyticsInitializer::LogEventIfReady("User_Purchased_Car_2");
  // Comparing the whole list also proves that the two earlier events were dropped, not queued and
  // sent late.
  EXPECT_EQ(AnalyticsSdk::Get().Events(), std::vector<std::string>{"User_Purchased_Car_2"});
}

TEST_F(AnalyticsInitializerTest, ADeviceWhoseCheckFailsSendsNothingAllRun) {
  // Set before the component exists, so its check can only meet the failing status.
  AnalyticsSdk::Get().SetDependencyStatus(AnalyticsSdk::DependencyStatus::UnavailableOther);
  AnalyticsInitializer* analytics = Make();
  engine.RunFor(5.0);
  // A failed check does not prevent registration; only the flag and the null app tell the two
  // states apart.
  ASSERT_EQ(AnalyticsInitializer::Instance(), analytics);
  EXPECT_FALSE(analytics->analyticsInitialized);
  EXPECT_EQ(analytics->app, nullptr);
  AnalyticsInitializer::LogEventIfReady("Clicked_MoreGames");
  EXPECT_TRUE(AnalyticsSdk::Get().Events().empty());
}

TEST_F(AnalyticsInitializerTest, ALaterSceneSecondInitializerDestroysItselfAndTheFirstServesOn) {
  // A Ref reads as false once its object is destroyed, which a raw pointer could not tell.
  Ref<AnalyticsInitializer> second;
  engine.Scenes().Register("First", [this](Scene&) { Make("FirstAnalytics"); });
  engine.Scenes().Register("Second", [&](Scene&) { second = Make("SecondAnalytics"); });
  engine.Scenes().LoadSceneNow("First");
  engine.RunFor(2.0);
  Ref<AnalyticsInitializer> first = AnalyticsInitializer::Instance();
  ASSERT_TRUE(first);
  engine.Scenes().LoadSceneNow("Second");
  engine.RunFor(2.0);
  EXPECT_TRUE(first) << "the first went with its scene";
  EXPECT_FALSE(second) << "the second is still there";
  EXPECT_EQ(AnalyticsInitializer::Instance(), first.Get());
  AnalyticsInitializer::LogEventIfReady("Clicked_MoreGames");
  EXPECT_EQ(AnalyticsSdk::Get().Events(), std::vector<std::string>{"Clicked_MoreGames"});
}

TEST_F(AnalyticsInitializerTest, APlayerWhoRefusedStatisticsIsNotCounted) {
  engine.AddSystem(std::make_unique<consent::ConsentSdk>("", consent::RunConsent::Denied));
  AnalyticsInitializer* analytics = Make();
  engine.RunFor(2.0);
  // Initialisation goes through despite the refusal, so this flag alone does not mean that events
  // are sent.
  EXPECT_TRUE(analytics->analyticsInitialized);
  EXPECT_FALSE(AnalyticsSdk::Get().CollectionEnabled());
  AnalyticsInitializer::LogEventIfReady("Clicked_MoreGames");
  EXPECT_TRUE(AnalyticsSdk::Get().Events().empty());
}

}  // namespace
}  // namespace wh

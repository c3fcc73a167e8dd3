// The loading panel in front of the app-open ad: it counts in real time with the game frozen,
// asks for the ad once past 74 %, and gives the clock back as it found it.
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "services/LoadingFullScreenAd.h"
#include "support/AdsManagerFixture.h"

namespace wh {
namespace {

// Frames of 5 ms, so that the panel's 10 ms steps are not stretched to a frame each.
class LoadingFullScreenAdTest : public AdsManagerFixture {
 public:
  // A hundred steps of 10 ms make 1 s. With frames of about 16.7 ms each step would last a whole
  // frame and the count about 1.67 s, past the 1.1 s limit tested below.
  LoadingFullScreenAdTest() : AdsManagerFixture(0.005) {}
};
using Format = ads::AdFormat;

TEST_F(LoadingFullScreenAdTest, ThePanelCountsToAHundredInAboutASecondAndAsksForTheAdOnceAt75) {
  StartAndHandOver();
  // Waits out the manager's full-screen hold with 0.2 s to spare before the panel asks for its ad.
  // The None test asks for no ad and skips this.
  engine.RunFor(AdsManager::kFullScreenHoldSeconds + 0.2);
  LoadingFullScreenAd* panel = manager->_loadingFullSreenAd;
  auto* text = panel->gameObject->AddComponent<Text>();
  panel->_loadingPercentageText = text;
  panel->gameObject->SetActive(true);
  const double startedAt = network->Now();
  // Two clocks are noted: the network's goes on while the panel counts, the game's must stand
  // still.
  const double gameTimeAt = Time::SinceStart();
  panel->ShowFullScreenAdWithLoadingBackground(LoadingFullScreenAd::FullScreenAdType::AppOpen);

  std::string askedAt, previous;
  int lastShown = 0;
  bool countsUp = true;
  RunUntil(
      [&] {
        // Reads the text kept from the previous check, so it has to run before the next line
        // overwrites it.
        if (askedAt.empty() && Showing(Format::AppOpen)) askedAt = previous;
        previous = text->text;
        // Closed at once, so that the ad does not hold up the count and the bounds of 1.0 to 1.1 s
        // apply to the panel alone.
        if (Showing(Format::AppOpen)) network->CloseShowing(true);
        // atoi stops at the percent sign, so "75%" gives 75, and an empty text gives 0.
        const int shown = std::atoi(text->text.c_str());
        countsUp = countsUp && shown >= lastShown;
        lastShown = shown;
        // Leaves before the clock check, because closing the panel has already given the time
        // scale back.
        if (!panel->gameObject->ActiveSelf()) return true;
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        return false;
      },
      5.0);
  EXPECT_FALSE(panel->gameObject->ActiveSelf());
  EXPECT_TRUE(countsUp);
  EXPECT_EQ(text->text, "100%");
  EXPECT_GE(network->Now() - startedAt, 1.0);
  EXPECT_LT(network->Now() - startedAt, 1.1);
  EXPECT_NEAR(Time::SinceStart(), gameTimeAt, 1e-6) << "the game moved under the panel";
  EXPECT_EQ(askedAt, "75%");
  EXPECT_EQ(Count("opened", Format::AppOpen), 1);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LoadingFullScreenAdTest, TheCountWaitsWithTheGameFrozenWhileTheAdIsOnScreen) {
  StartAndHandOver();
  engine.RunFor(AdsManager::kFullScreenHoldSeconds + 0.2);
  LoadingFullScreenAd* panel = manager->_loadingFullSreenAd;
  panel->gameObject->SetActive(true);
  panel->ShowFullScreenAdWithLoadingBackground(LoadingFullScreenAd::FullScreenAdType::AppOpen);
  RunUntil([this] { return Showing(Format::AppOpen); }, 2.0);
  ASSERT_TRUE(Showing(Format::AppOpen));
  // Three times the length of a full count: the panel can only still be open because the ad holds
  // it.
  engine.RunFor(3.0);
  EXPECT_TRUE(panel->gameObject->ActiveSelf()) << "the panel closed under the ad";
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  network->CloseShowing(true);
  // From 75 there are 25 steps of 10 ms left, about 0.25 s, so 0.4 s is enough to finish.
  engine.RunFor(0.4);
  EXPECT_FALSE(panel->gameObject->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LoadingFullScreenAdTest, RaisedOverAPausedGameThePanelLeavesItPaused) {
  StartAndHandOver();
  LoadingFullScreenAd* panel = manager->_loadingFullSreenAd;
  // Frozen before the panel opens, so 0 is the value it finds and must give back, not 1.
  Time::SetTimeScale(0.0f);
  panel->gameObject->SetActive(true);
  panel->ShowFullScreenAdWithLoadingBackground(LoadingFullScreenAd::FullScreenAdType::None);
  engine.RunFor(1.2);
  EXPECT_FALSE(panel->gameObject->ActiveSelf());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_EQ(Count("opened", Format::AppOpen), 0) << "the None panel asked for an ad";
}

}  // namespace
}  // namespace wh

// The banner slots: one view per slot, reloads, the loaded and wanted-on-screen flags, the unit
// rotation, and hiding and restoring around an app-open ad.
#include <gtest/gtest.h>

#include "platform/sdk/BannerView.h"
#include "services/AdsBannerSlots.h"
#include "support/AdsManagerFixture.h"

namespace wh {
namespace {

using AdsBannerSlotsTest = AdsManagerFixture;
using Format = ads::AdFormat;
using Slot = AdsBannerSlots;

TEST_F(AdsBannerSlotsTest, ASlotAskedForTwiceBeforeItLoadsReloadsTheSameView) {
  StartAndHandOver();
  manager->ShowBannerTopLeft();
  manager->ShowBannerTopLeft();
  engine.RunFor(0.5);
  // The second call came before the first load was done, so it sent another request through the
  // existing view: one view, two requests.
  EXPECT_EQ(Count("banner created", Format::Banner), 1);
  EXPECT_EQ(Count("request", Format::Banner), 2);
  // Held by reference, so the flags read further down are the slot's current ones.
  const auto& slot = manager->Banners().At(Slot::kTopLeft);
  EXPECT_TRUE(slot.isLoaded && slot.isShowing);
  // Asserted, because the next line indexes the list.
  ASSERT_EQ(network->VisibleBanners().size(), 1u);
  EXPECT_EQ(network->VisibleBanners()[0]->Position(), ads::AdPosition::TopLeft);

  // Hidden and shown again: the loaded view comes back without a new request.
  manager->HideAllBanners();
  engine.RunFrames(2);
  EXPECT_TRUE(network->VisibleBanners().empty());
  EXPECT_TRUE(slot.isLoaded);
  EXPECT_FALSE(slot.isShowing);
  manager->ShowBannerTopLeft();
  engine.RunFrames(2);
  EXPECT_EQ(network->VisibleBanners().size(), 1u);
  // Still 2, as isLoaded survived the hide and the view only had to be shown again.
  EXPECT_EQ(Count("request", Format::Banner), 2);
}

TEST_F(AdsBannerSlotsTest, SlotsHaveTheirSizesPositionsAndUnits) {
  // The top-left slot draws from these two units, and the first view made gets "second", so the
  // rotation does not begin at the front of the list.
  StartAndHandOver([](AdsManager& m) { m._bannerID = {"first", "second"}; });
  manager->ShowBannerTopLeft();
  manager->ShowRectangleBannerBottomLeft();
  manager->ShowFullAdaptiveBannerTop();
  engine.RunFor(0.5);
  struct Want {
    Slot::SlotIndex index;
    const char* unit;
    ads::AdPosition position;
    ads::AdSize size;
  };
  const Want wants[] = {
      {Slot::kTopLeft, "second", ads::AdPosition::TopLeft, ads::AdSize::Banner()},
      {Slot::kBottomLeft, "rectangle", ads::AdPosition::BottomLeft, ads::AdSize::MediumRectangle()},
      {Slot::kFullAdaptiveTop, "adaptive", ads::AdPosition::Top,
       ads::AdSize::AnchoredAdaptive(ads::AdSize::kFullWidth)},
  };
  for (const Want& want : wants) {
    const auto& slot = manager->Banners().At(want.index);
    SCOPED_TRACE(slot.name);
    // Stops here if the slot has no view, since the lines below dereference it.
    ASSERT_TRUE(slot.view);
    EXPECT_EQ(slot.view->AdUnitId(), want.unit);
    EXPECT_EQ(slot.view->Position(), want.position);
    EXPECT_EQ(slot.view->Size(), want.size);
    EXPECT_TRUE(slot.view->IsVisible());
  }
}

TEST_F(AdsBannerSlotsTest, AnEmptySecondUnitFallsBackToTheFirst) {
  // As the first view is due the second unit, an empty one there is met at once, without going
  // round the rotation.
  StartAndHandOver([](AdsManager& m) { m._bannerID = {"first", ""}; });
  manager->ShowBannerTopLeft();
  engine.RunFor(0.5);
  ASSERT_TRUE(manager->Banners().At(Slot::kTopLeft).view);
  EXPECT_EQ(manager->Banners().At(Slot::kTopLeft).view->AdUnitId(), "first");
}

TEST_F(AdsBannerSlotsTest, AnAppOpenAdHidesTheVisibleBannersAndBringsBackOnlyThoseAScreenWants) {
  StartAndHandOver();
  manager->ShowBannerTopLeft();
  manager->ShowRectangleBannerBottomLeft();
  engine.RunFor(0.5);
  manager->HideBottomLeftBanner();  // the screen no longer wants it
  // Lets the full-screen hold run out so that it cannot keep the app-open ad from opening. The
  // extra 0.2 s stays clear of the exact limit.
  engine.RunFor(AdsManager::kFullScreenHoldSeconds + 0.2);
  manager->ShowAppOpenAd();
  engine.RunFrames(2);
  ASSERT_TRUE(Showing(Format::AppOpen));
  EXPECT_TRUE(network->VisibleBanners().empty()) << "a banner over the app-open ad";
  // isShowing records what the screen wants, not what is visible. It stays true under the ad, and
  // that is how the close knows to bring this banner back but not the bottom-left one.
  EXPECT_TRUE(manager->Banners().At(Slot::kTopLeft).isShowing) << "the wish is kept";
  CloseEarly();
  ASSERT_EQ(network->VisibleBanners().size(), 1u);
  EXPECT_EQ(network->VisibleBanners()[0]->Position(), ads::AdPosition::TopLeft);
}

TEST_F(AdsBannerSlotsTest, ABannerThatLoadsAfterItsScreenHidItIsWantedAgain) {
  // A load that takes 1 s puts the hide below ahead of the load's result, and the 1.5 s run then
  // covers its arrival.
  settings.Of(Format::Banner).latency = 1.0f;
  StartAndHandOver();
  manager->ShowBannerTopLeft();
  manager->HideTopLeftBanner();
  engine.RunFor(1.5);
  EXPECT_TRUE(manager->Banners().At(Slot::kTopLeft).isShowing);
}

TEST_F(AdsBannerSlotsTest, AFailedLoadLeavesBothFlagsClearAndTheNextShowReloadsTheView) {
  // With a fill rate of 0 no banner request succeeds.
  settings.Of(Format::Banner).fillRate = 0.0f;
  StartAndHandOver();
  manager->ShowBannerTopLeft();
  engine.RunFor(0.5);
  const auto& slot = manager->Banners().At(Slot::kTopLeft);
  EXPECT_FALSE(slot.isLoaded || slot.isShowing);
  manager->ShowBannerTopLeft();
  engine.RunFor(0.5);
  // The view outlives its failed load, so the second show adds a request but no second view.
  EXPECT_EQ(Count("banner created", Format::Banner), 1);
  EXPECT_EQ(Count("request", Format::Banner), 2);
}

}  // namespace
}  // namespace wh

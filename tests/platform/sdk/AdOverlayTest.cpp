// What the player sees: banner strips in their corners at the banner's size, and the
// full-screen card that takes every touch, with its close button only after the wait.
#include <gtest/gtest.h>

#include "AdsTestRig.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace wh::ads {
namespace {

GameObject* Hit(float x, float y) {
  return UiSystem::Get().Raycast({x, y});
}

// Climbs from the object to the root, so any part of a banner or card counts. A null object,
// meaning nothing was hit, gives false.
bool UnderOverlay(GameObject* object) {
  for (GameObject* o = object; o; o = o->ParentObject()) {
    if (o->name == "AdsOverlay") return true;
  }
  return false;
}

TEST(AdOverlay, BannersSitInTheirCornersAtTheirSize) {
  // At 1280x720 a unit is one pixel: a top banner starts at 720 - 50 = 670 and a centred one at
  // (1280 - 320) / 2 = 480. At 800x600 the ratios are 0.625 and 0.833, whose geometric mean of
  // about 0.722 turns 320x50 into 231x36.
  struct Case {
    int width, height;
    AdSize size;
    AdPosition position;
    Rect expected;  // screen pixels, origin bottom-left
  } cases[] = {
      {1280, 720, AdSize::Banner(), AdPosition::TopLeft, {0, 670, 320, 50}},
      {1280, 720, AdSize::MediumRectangle(), AdPosition::BottomLeft, {0, 0, 300, 250}},
      {1280, 720, AdSize::Banner(), AdPosition::Top, {480, 670, 320, 50}},
      {1280,
       720,
       AdSize::AnchoredAdaptive(AdSize::kFullWidth),
       AdPosition::Top,
       {0, 630, 1280, 90}},
      // A smaller screen shrinks the units with it.
      {800, 600, AdSize::Banner(), AdPosition::TopLeft, {0, 564, 231, 36}},
  };
  for (const Case& c : cases) {
    AdsTestRig rig;
    // Set before the banner exists, so that it is laid out for this screen from the start.
    rig.engine.GetInput().SetScreenSize(c.width, c.height);
    rig.StartSdk();
    auto view = BannerView::Create("banner-1", c.size, c.position);
    view->LoadAd({});
    rig.Seconds(1.0);
    ASSERT_TRUE(view->IsVisible());
    const Rect r = c.expected;
    GameObject* inside = Hit(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    EXPECT_TRUE(UnderOverlay(inside)) << c.width << "x" << c.height << " " << c.size.width;
    // Two pixels past the right and lower edges must miss, which pins the size as well as the
    // place. Where the banner touches that screen edge, the point lies off the screen.
    EXPECT_FALSE(UnderOverlay(Hit(r.x + r.width + 2, r.y + r.height * 0.5f)));
    EXPECT_FALSE(UnderOverlay(Hit(r.x + r.width * 0.5f, r.y - 2)));

    view->Hide();
    // The overlay gets a frame to follow the change before the next raycast.
    rig.Frames(1);
    EXPECT_FALSE(UnderOverlay(Hit(r.x + r.width * 0.5f, r.y + r.height * 0.5f))) << "hidden";
    view->Show();
    rig.Frames(1);
    EXPECT_TRUE(UnderOverlay(Hit(r.x + r.width * 0.5f, r.y + r.height * 0.5f))) << "shown again";
  }
}

TEST(AdOverlay, TheCardCoversTheScreenAndClosesOnlyAfterItsWait) {
  AdsSettings settings = ReliableSettings();
  settings.Of(AdFormat::Interstitial).closeAfter = 3.0f;
  AdsTestRig rig(settings);
  rig.engine.GetInput().SetScreenSize(1280, 720);
  rig.StartSdk();
  std::shared_ptr<InterstitialAd> ad;
  InterstitialAd::Load("unit-1", {}, [&ad](auto a, auto) { ad = a; });
  rig.Seconds(1.0);
  ASSERT_TRUE(ad);
  bool closed = false;
  ad->onAdFullScreenContentClosed = [&closed] { closed = true; };
  ad->Show();
  rig.Seconds(1.0);
  for (auto [x, y] : {std::pair{5.0f, 5.0f}, {640.0f, 360.0f}, {1275.0f, 715.0f}}) {
    EXPECT_TRUE(UnderOverlay(Hit(x, y))) << x << "," << y;
  }
  GameObject* close = nullptr;
  // The hit may be any piece of the card, so the search climbs until an ancestor has the child
  // path "Card/Close". It has to find the button while that is still inactive.
  for (GameObject* o = Hit(640, 360); o && !close; o = o->ParentObject()) {
    if (Transform* t = o->transform->Find("Card/Close")) close = t->gameObject;
  }
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->ActiveInHierarchy()) << "no close button during the wait";
  // With the second already spent this makes 3.1 s, just past the 3 s wait.
  rig.Seconds(2.1);
  EXPECT_TRUE(close->ActiveInHierarchy());
  // Fires the click handler directly, so no touch has to be simulated.
  close->GetComponent<Button>()->onClick.Invoke();
  rig.Frames(2);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(UnderOverlay(Hit(640, 360))) << "the card is gone";
}

}  // namespace
}  // namespace wh::ads

/*
 * Assembles the advertising manager and the screens it drives, storing each finished widget in the
 * manager's fields. BuildAdsManagerObjects creates the owner object and the manager first, since
 * the helpers after it write into that manager. The start-up bar gets a free-standing canvas,
 * while the loading and no-internet canvases hang under the owner and so share its lifetime. Those
 * two panels are switched off once they are wired, and are reached afterwards through the
 * manager's pointers.
 */
#include "content/ads/AdsManagerObjects.h"

#include "audio/IPanelSounds.h"
#include "content/level/LevelPanelStyle.h"
#include "content/ui/ConsentDialogLayout.h"
#include "content/ui/UiFactory.h"
#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/ConsentManager.h"
#include "services/LoadingFullScreenAd.h"

namespace wh {
namespace {

using level_style::At;

// Fully opaque, so a panel in this colour hides whatever is drawn beneath it; the no-internet
// panel uses a 0.75 black instead and lets the screen show through.
const Color kBackdrop{0.03f, 0.05f, 0.1f, 1.0f};
const Color kBarBack{1.0f, 1.0f, 1.0f, 0.12f};
// Above the level's panels; the ad cards themselves are drawn above everything.
constexpr int kLoadingPanelOrder = 800;
// The three orders rise from 800 to 900 to 950, so the connection notice covers the loading panel
// and the consent dialog covers both.
constexpr int kNoInternetOrder = 900;
constexpr int kConsentOrder = 950;

// Holds plain pointers to the two widgets that change with progress; the widgets belong to their
// game objects, not to this struct.
struct Bar {
  Image* fill;
  Text* percentage;
};

// The fill is a child of the back with the same 1000 by 36 size, so a full bar covers its back
// exactly. The percentage sits 60 units lower: with y at -120 it lands at -180.
Bar MakeBar(GameObject* parent, float y) {
  GameObject* back = ui::MakeBoxPanel("BarBack", parent, At(0.5f, 0.5f, 0, y, 1000, 36), kBarBack);
  Image* fill = ui::MakeImage("BarFill", back, At(0.5f, 0.5f, 0, 0, 1000, 36), level_style::kGold);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  // Starts empty to agree with the "0%" text until the first progress update.
  fill->SetFillAmount(0.0f);
  Text* text = ui::MakeText("Percentage", parent, "0%", At(0.5f, 0.5f, 0, y - 60, 400, 60), 40);
  return {fill, text};
}

// The start-up scene's screen: the game's name over the bar the manager fills.
void BuildStartupLoadingBar(AdsManager& manager) {
  GameObject* canvas = ui::MakeCanvas("StartupCanvas", 0);
  ui::MakePanel("Backdrop", canvas, kBackdrop);
  ui::MakeText("Title", canvas, "Wheelhaven", At(0.5f, 0.5f, 0, 160, 1200, 160), 110,
               level_style::kGold);
  Bar bar = MakeBar(canvas, -120);
  manager._loadingBar = bar.fill;
  manager._loadingPercentageText = bar.percentage;
}

// Parenting to the owner ties the canvas to the manager's object instead of to the start-up scene.
GameObject* KeptCanvas(const char* name, GameObject* owner, int order) {
  GameObject* canvas = ui::MakeCanvas(name, order);
  canvas->transform->SetParent(owner->transform, false);
  return canvas;
}

// The consent flow and the dialog that shows its forms, above everything but the ad cards.
void BuildConsent(AdsManager& manager, GameObject* owner) {
  manager._consentController = owner->AddComponent<ConsentManager>();
  BuildConsentDialog(owner, kConsentOrder);
}

void BuildLoadingFullScreenAd(AdsManager& manager, GameObject* owner) {
  GameObject* canvas = KeptCanvas("LoadingFullScreenAdCanvas", owner, kLoadingPanelOrder);
  GameObject* panel = ui::MakePanel("LoadingFullScreenAd", canvas, kBackdrop);
  ui::MakeText("Label", panel, "Loading...", At(0.5f, 0.5f, 0, 80, 800, 100), 60);
  Bar bar = MakeBar(panel, -40);
  auto* loading = panel->AddComponent<LoadingFullScreenAd>();
  loading->_loadingBar = bar.fill;
  loading->_loadingPercentageText = bar.percentage;
  // Switched off only after its fields are set. The component sits on the panel itself, so it is
  // switched off together with it.
  panel->SetActive(false);
  manager._loadingFullSreenAd = loading;
}

void BuildNoInternetPanel(AdsManager& manager, GameObject* owner) {
  GameObject* canvas = KeptCanvas("NoInternetCanvas", owner, kNoInternetOrder);
  GameObject* panel = ui::MakePanel("NoInternetPanel", canvas, {0.0f, 0.0f, 0.0f, 0.75f});
  GameObject* box = ui::MakeBoxPanel("Box", panel, level_style::kModal, level_style::kPanel);
  ui::MakeText("Title", box, "No Internet Connection", At(0.5f, 1.0f, 0, -90, 860, 100), 56,
               level_style::kGold);
  ui::MakeText("Message", box, "Please check your connection and press Continue.",
               At(0.5f, 0.5f, 0, 20, 820, 200), 40, level_style::kMuted);
  // The click handler keeps a reference to the manager, so the manager must live as long as the
  // button; both hang under the same owner object.
  ui::MakeButton(
      "Continue", box, "Continue", At(0.5f, 0.0f, 0, 110, 360, 110),
      [&manager] { manager.ContinueClick(); }, level_style::kGo);
  panel->SetActive(false);
  manager._noInternetPanel = panel;
}

// Takes the unit ids and the test flag from the ad network's settings, so that no id has to be
// written in this file.
void CopyUnits(AdsManager& manager) {
  const ads::AdsSettings& settings = ads::AdNetwork::Get().Settings();
  manager._bannerID = settings.units.banner;
  manager._adaptiveBannerID = settings.units.adaptiveBanner;
  manager._rectangleBannerID = settings.units.rectangleBanner;
  manager._interstitialIDArray = settings.units.interstitial;
  manager._rewardedVideoID = settings.units.rewarded;
  manager._rewardedInterstitialId = settings.units.rewardedInterstitial;
  manager._appOpenId = settings.units.appOpen;
  manager._showTestAds = settings.showTestAds;
}

}  // namespace

AdsManager* BuildAdsManagerObjects() {
  GameObject* owner = GameObject::Create("AdsManager");
  auto* manager = owner->AddComponent<AdsManager>();
  CopyUnits(*manager);
  manager->_fullScreenAdAtStart = AdsManager::ShowFullScreenAdAtStart::Interstitial;
  manager->_showAppOpenAd = true;
  // The level is looked up at the moment of the call and not captured, because the manager
  // outlives single scenes. Without a level the call does nothing; otherwise the level's own break
  // time is passed back to it.
  manager->restartCommercialBreak = [] {
    if (GamePlayManager* level = GamePlayManager::Instance()) {
      level->ResetComercialBrakePopup(false, level->CommercialBrakeTime);
    }
  };
  manager->playUiClick = [] {
    if (IPanelSounds* sounds = IPanelSounds::Instance()) sounds->PlayUiClick();
  };
  BuildStartupLoadingBar(*manager);
  BuildConsent(*manager, owner);
  BuildLoadingFullScreenAd(*manager, owner);
  BuildNoInternetPanel(*manager, owner);
  return manager;
}

}  // namespace wh

/*
 * Answers each banner or interstitial request with a log line and displays nothing itself.
 */
#include "game/LevelAdsStandIn.h"

#include "platform/core/Log.h"

namespace wh {

void LevelAdsStandIn::HideAllBanners() {
  Log::Info("Stand-in ads: banners hidden");
}

void LevelAdsStandIn::ShowBannerTopLeft() {
  Log::Info("Stand-in ads: top-left banner");
}

void LevelAdsStandIn::ShowFullAdaptiveBannerTop() {
  Log::Info("Stand-in ads: top full-width banner");
}

void LevelAdsStandIn::ShowRectangleBannerBottomLeft() {
  Log::Info("Stand-in ads: bottom-left rectangle banner");
}

void LevelAdsStandIn::ShowInterstitial() {
  // Raised before logging, so the first interstitial is reported as 1.
  ++interstitialsShown;
  Log::Info("Stand-in ads: interstitial {} shown", interstitialsShown);
}

}  // namespace wh

// An advertising manager for desktop play and scripted runs while the real one is not in the
// game: an interstitial is always ready, and every call is written to the log so that a run can
// see which banners and interstitials a level asked for.
#pragma once

#include "services/IAdsManager.h"

namespace wh {

class LevelAdsStandIn : public IAdsManager {
 public:
  LevelAdsStandIn() { Register(this); }
  ~LevelAdsStandIn() override { Unregister(this); }
  LevelAdsStandIn(const LevelAdsStandIn&) = delete;
  LevelAdsStandIn& operator=(const LevelAdsStandIn&) = delete;

  void HideAllBanners() override;
  void ShowBannerTopLeft() override;
  void ShowFullAdaptiveBannerTop() override;
  void ShowRectangleBannerBottomLeft() override;
  void ShowInterstitial() override;
  bool CheckIfInterIsLoaded() override { return true; }

  int interstitialsShown = 0;
};

}  // namespace wh

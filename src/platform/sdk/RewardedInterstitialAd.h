// The SDK's a rewarded interstitial: like a rewarded ad, offered between scenes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/FullScreenAd.h"

namespace wh::ads {

class RewardedInterstitialAd : public FullScreenAd {
 public:
  // Exactly one of the two is set: the ad, or why none was served.
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

  // Opens the card; onUserEarnedReward is raised once the countdown has run out (before
  // closed); closing earlier raises only closed.
  void Show(std::function<void(const Reward&)> onUserEarnedReward) {
    ShowContent(std::move(onUserEarnedReward));
  }
  // The reward this ad pays (type and amount from content/ads.json).
  Reward GetRewardItem() const;

  RewardedInterstitialAd(std::string adUnitId, Served served)
      : FullScreenAd(AdFormat::RewardedInterstitial, std::move(adUnitId), served) {}
};

}  // namespace wh::ads

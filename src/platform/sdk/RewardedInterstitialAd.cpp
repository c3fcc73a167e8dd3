/*
 * Loads rewarded interstitials through the shared path and reads their reward from the network's
 * settings.
 */
#include "platform/sdk/RewardedInterstitialAd.h"

#include "platform/sdk/FullScreenLoad.h"

namespace wh::ads {

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest&,
                                  LoadCallback callback) {
  LoadFullScreen<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId,
                                         std::move(callback));
}

// Looked up at each call, not stored with the ad when it loads.
Reward RewardedInterstitialAd::GetRewardItem() const {
  AdNetwork* network = AdNetwork::Find();
  return network ? network->Settings().reward : Reward{};
}

}  // namespace wh::ads

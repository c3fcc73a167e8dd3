/*
 * Loads rewarded ads through the shared path and reads their reward from the network's settings.
 */
#include "platform/sdk/RewardedAd.h"

#include "platform/sdk/FullScreenLoad.h"

namespace wh::ads {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadFullScreen<RewardedAd>(AdFormat::Rewarded, adUnitId, std::move(callback));
}

Reward RewardedAd::GetRewardItem() const {
  AdNetwork* network = AdNetwork::Find();
  // Without a network this is a default Reward.
  return network ? network->Settings().reward : Reward{};
}

}  // namespace wh::ads

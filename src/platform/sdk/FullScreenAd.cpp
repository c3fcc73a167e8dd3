/*
 * Full-screen ads judge here whether they can still show, and pass showing and dismissal on to the
 * engine's AdNetwork.
 */
#include "platform/sdk/FullScreenAd.h"

#include "platform/sdk/AdNetwork.h"

namespace wh::ads {

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId, Served served)
    : format_(format), adUnitId_(std::move(adUnitId)), served_(served) {}

bool FullScreenAd::CanShowAd() const {
  if (destroyed_ || shown_) return false;
  AdNetwork* network = AdNetwork::Find();
  // At expiresAt itself the ad has already expired.
  return network && network->Now() < served_.expiresAt;
}

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (AdNetwork* network = AdNetwork::Find()) network->Dismiss(*this);
}

void FullScreenAd::ShowContent(std::function<void(const Reward&)> onUserEarnedReward) {
  // shared_from_this requires an ad already owned by a shared_ptr, as LoadFullScreen creates it.
  AdNetwork::Get().Show(shared_from_this(), std::move(onUserEarnedReward));
}

}  // namespace wh::ads

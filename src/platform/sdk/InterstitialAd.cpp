/*
 * Loads interstitials through the shared LoadFullScreen path, without using the contents of the
 * request.
 */
#include "platform/sdk/InterstitialAd.h"

#include "platform/sdk/FullScreenLoad.h"

namespace wh::ads {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadFullScreen<InterstitialAd>(AdFormat::Interstitial, adUnitId, std::move(callback));
}

}  // namespace wh::ads

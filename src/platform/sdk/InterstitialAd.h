// The SDK's an interstitial: a full-screen card between scenes, closable after a few seconds.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/FullScreenAd.h"

namespace wh::ads {

class InterstitialAd : public FullScreenAd {
 public:
  // Exactly one of the two is set: the ad, or why none was served.
  using LoadCallback =
      std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

  // Opens the card (opened, then closed when the player closes it); failed to show instead
  // when it cannot show.
  void Show() { ShowContent({}); }

  InterstitialAd(std::string adUnitId, Served served)
      : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId), served) {}
};

}  // namespace wh::ads

// The SDK's an app-open ad: the card shown when the player returns to the game.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/FullScreenAd.h"

namespace wh::ads {

class AppOpenAd : public FullScreenAd {
 public:
  // Exactly one of the two is set: the ad, or why none was served.
  using LoadCallback =
      std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

  // Opens the card (opened, then closed when the player closes it); failed to show instead
  // when it cannot show.
  void Show() { ShowContent({}); }

  AppOpenAd(std::string adUnitId, Served served)
      : FullScreenAd(AdFormat::AppOpen, std::move(adUnitId), served) {}
};

}  // namespace wh::ads

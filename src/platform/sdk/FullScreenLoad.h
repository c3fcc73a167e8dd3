// The one load path of the full-screen formats: the network decides, and the format's own
// callback receives its own type.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdNetwork.h"

namespace wh::ads {

template <class Ad>
void LoadFullScreen(AdFormat format, const std::string& adUnitId,
                    typename Ad::LoadCallback callback) {
  AdNetwork& network = AdNetwork::Get();
  network.RequestFullScreen(
      format, adUnitId,
      [adUnitId](FullScreenAd::Served served) -> std::shared_ptr<FullScreenAd> {
        return std::make_shared<Ad>(adUnitId, served);
      },
      [callback = std::move(callback)](std::shared_ptr<FullScreenAd> ad,
                                       std::optional<AdError> error) {
        if (callback) callback(std::static_pointer_cast<Ad>(ad), std::move(error));
      });
}

}  // namespace wh::ads

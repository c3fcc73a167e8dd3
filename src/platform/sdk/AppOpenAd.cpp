/*
 * Loads an app-open ad through the shared full-screen loader, leaving the request argument unused.
 */
#include "platform/sdk/AppOpenAd.h"

#include "platform/sdk/FullScreenLoad.h"

namespace wh::ads {

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadFullScreen<AppOpenAd>(AdFormat::AppOpen, adUnitId, std::move(callback));
}

}  // namespace wh::ads

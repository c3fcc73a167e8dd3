// What every full-screen ad of the SDK shares: its unit and format, whether it can show, its
// destruction, and the three events of its full-screen content. Events arrive on the main
// thread from the engine's frame (see MobileAds::SetRaiseAdEventsOnMainThread).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace wh::ads {

class AdNetwork;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdFormat Format() const { return format_; }
  const std::string& AdUnitId() const { return adUnitId_; }
  // True while the ad is loaded, not yet shown, not expired and not destroyed.
  bool CanShowAd() const;
  // Takes the ad down without further events (a showing card closes silently).
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError&)> onAdFullScreenContentFailed;

  // Internal to the SDK: set when the network fills the request.
  struct Served {
    double loadedAt = 0.0;   // real seconds
    double expiresAt = 0.0;  // real seconds
    int creative = 0;        // which house card it shows
    bool test = false;       // a test unit's ad
  };
  const Served& ServedAs() const { return served_; }
  bool WasShown() const { return shown_; }

 protected:
  FullScreenAd(AdFormat format, std::string adUnitId, Served served);
  // Shows the card; rewarded formats pass the reward callback (empty for the others).
  void ShowContent(std::function<void(const Reward&)> onUserEarnedReward);

 private:
  friend class AdNetwork;
  AdFormat format_;
  std::string adUnitId_;
  Served served_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace wh::ads

// The SDK's banner view: a strip of a fixed or adaptive size at one of the screen's anchor
// positions. Once loaded it shows by itself unless hidden; loading again refreshes it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace wh::ads {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Requests an ad for the view; loaded or failed to load follows. A failed load takes the
  // view off the screen; loading again does not undo Hide().
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Removes the view; no further events.
  void Destroy();

  const std::string& AdUnitId() const { return adUnitId_; }
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }
  bool IsLoaded() const { return loaded_; }
  // On screen now: loaded, not hidden, not destroyed.
  bool IsVisible() const { return loaded_ && !hidden_ && !destroyed_; }
  bool IsDestroyed() const { return destroyed_; }
  int Creative() const { return creative_; }
  // Served from the network's test banner unit.
  bool IsTest() const { return test_; }

  std::function<void()> onBannerAdLoaded;
  std::function<void(const AdError&)> onBannerAdLoadFailed;

 private:
  friend class AdNetwork;
  BannerView(std::string adUnitId, AdSize size, AdPosition position);

  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool test_ = false;
  int creative_ = 0;
};

}  // namespace wh::ads

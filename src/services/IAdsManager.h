// The advertising calls a running level makes: the banner slots, the interstitial and the lock
// that keeps an app-open advertisement from interrupting a commercial break. The advertising
// manager implements them and registers itself; until it has, `Instance()` is null and the
// level shows no banner and holds no commercial break.
#pragma once

#include <cstdint>

namespace wh {

class IAdsManager {
 public:
  static IAdsManager* Instance() { return instance_; }
  static void Register(IAdsManager* manager) { instance_ = manager; }
  static void Unregister(IAdsManager* manager) {
    if (instance_ == manager) instance_ = nullptr;
  }

  virtual ~IAdsManager() = default;
  virtual void HideAllBanners() = 0;
  virtual void ShowBannerTopLeft() = 0;
  virtual void ShowFullAdaptiveBannerTop() = 0;
  virtual void ShowRectangleBannerBottomLeft() = 0;
  virtual void HideBottomLeftBanner() {}
  virtual void ShowInterstitial() = 0;
  // Whether an interstitial is ready; when none is, it also starts loading one.
  virtual bool CheckIfInterIsLoaded() = 0;

  // Why a rewarded advertisement ended without its reward.
  enum class RewardUnsuccessfulReason : int32_t { UserClosedAd = 0, AdFailedToShow = 1 };
  // Reward offers: whether any format that can pay a reward is ready, and showing it. The
  // outcome comes back through `RewardHandler::GrantReward` or `RewardUnSuccessful`. A manager
  // without rewarded formats answers "not available".
  virtual bool CheckIfRewardInterRewardVidAdIsLoaded() { return false; }
  virtual void ShowLoadedRewardInterRewardVidAds() {}

  bool LockAppOpenAd = false;

 private:
  static inline IAdsManager* instance_ = nullptr;
};

}  // namespace wh

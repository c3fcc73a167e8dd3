// The advertising manager's full-screen formats: interstitial slots, the rewarded ad, the
// rewarded interstitial, the reward fallbacks and the app-open ad. There is no retry timer: a
// failed load is repeated only when a later show or readiness check asks for that format.
#include "platform/core/Engine.h"
#include "platform/sdk/AppOpenAd.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedAd.h"
#include "platform/sdk/RewardedInterstitialAd.h"
#include "services/AdsManager.h"
#include "services/RewardHandler.h"

namespace wh {
namespace {

// Waited after each slot that was actually asked to load, so the requests don't go out in one
// burst: three empty slots are requested at about 0, 0.5 and 1 second.
constexpr double kBetweenSlotLoadsSeconds = 0.5;  // real time

// A null slot and an ad that can't be shown count the same, so callers need no null check of their
// own.
template <typename Ad>
bool CanShow(const std::shared_ptr<Ad>& ad) {
  return ad && ad->CanShowAd();
}

// A callback that does nothing once the manager is gone.
template <typename Fn>
auto WhileAlive(const std::shared_ptr<AdsManager*>& alive, Fn fn) {
  // The callback holds only a weak reference, so a pending SDK callback doesn't keep the token
  // alive. `fn` is const inside this lambda, so a callable marked mutable won't compile here.
  return [weak = std::weak_ptr<AdsManager*>(alive), fn = std::move(fn)](auto&&... args) {
    // Two ways to be gone: the token itself was released, or it still exists but its pointer was
    // cleared.
    auto token = weak.lock();
    if (!token || !*token) return;
    fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace

// Any index is accepted; one out of range reads as not ready. The bounds are tested first because
// the vector access is unchecked.
bool AdsManager::InterstitialSlotReady(int index) const {
  return index >= 0 && index < InterstitialSlotCount() && CanShow(_interstitialAdArray[index]);
}

// ---- interstitial slots

void AdsManager::LoadInterstitials() {
  // Each request starts a new pass from slot 0; slots that are already filled are skipped, so
  // asking again doesn't discard a ready ad.
  RestartRoutine(_loadIntersCo, LoadInters());
}

Routine AdsManager::LoadInters() {
  // The loop uses one index for both vectors, so it runs only when each slot has its own setting.
  if (_interstitialAdArray.size() != _interstitialIDArray.size()) co_return;
  for (size_t i = 0; i < _interstitialAdArray.size(); ++i) {
    // Skipped slots cost no wait: with only slot 1 of three ready, slot 0 is asked at once and
    // slot 2 half a second later.
    if (CanShow(_interstitialAdArray[i])) continue;
    TryToLoadInterstitialWithIndex(static_cast<int>(i), _interstitialIDArray[i]);
    co_await WaitForSecondsRealtime(kBetweenSlotLoadsSeconds);
  }
}

// Fills one slot. The index must be valid on entry, as it is not checked before the slot is read.
void AdsManager::TryToLoadInterstitialWithIndex(int index, const std::string& adUnitId) {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  auto& slot = _interstitialAdArray[index];
  if (CanShow(slot)) return;
  // An empty setting loads nothing for the slot: a slot is only filled from its own unit.
  const std::string unit = _showTestAds ? TestUnit(ads::AdFormat::Interstitial) : adUnitId;
  if (unit.empty()) return;
  // The old ad is dropped before the request, so the slot is empty while loading and stays empty
  // if the load fails.
  if (slot) slot->Destroy();
  slot = nullptr;
  ads::InterstitialAd::Load(
      unit, ads::AdRequest{},
      WhileAlive(alive_, [this, index](std::shared_ptr<ads::InterstitialAd> ad,
                                       std::optional<ads::AdError> error) {
        if (!ad) {
          Log::Info("Ads: interstitial slot {} failed to load: {}", index,
                    error ? error->message : "no ad");
          return;
        }
        // The answer comes later, so the index is checked against the slot count of that moment.
        if (index >= InterstitialSlotCount()) return;
        _interstitialAdArray[index] = ad;
        // The callbacks are attached as soon as the ad is in its slot, before it can be shown.
        // Each show ends in one of them, and both call GamePlayIsReadyAfterFullScreenAdDispaly as
        // the counterpart of ShowingFullScreenAd.
        ad->onAdFullScreenContentClosed = WhileAlive(alive_, [this] {
          if (_giveInterReward) {
            // Cleared before the reward is granted, so the mark pays once and an ordinary
            // interstitial shown later pays nothing.
            _giveInterReward = false;
            GrantGeneralReward();
          }
          LoadInterstitials();
          GamePlayIsReadyAfterFullScreenAdDispaly();
        });
        ad->onAdFullScreenContentFailed = WhileAlive(alive_, [this](const ads::AdError&) {
          if (_giveInterReward) RewardUnsuccessfull(RewardUnsuccessfulReason::AdFailedToShow);
          _giveInterReward = false;
          GamePlayIsReadyAfterFullScreenAdDispaly();
        });
      }));
}

// Shows the lowest-numbered ready slot: with slot 0 empty and slots 1 and 2 ready, slot 1 is
// shown. With none ready it only requests loads, and nothing is shown later on its own.
void AdsManager::ShowInterstitial() {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  for (size_t i = 0; i < _interstitialAdArray.size(); ++i) {
    if (!CanShow(_interstitialAdArray[i])) continue;
    ShowingFullScreenAd();
    Log::Info("Ads manager: full-screen ad {}: interstitial slot {}", ++fullScreenShows_, i);
    _interstitialAdArray[i]->Show();
    return;
  }
  Log::Info("Ads manager: no interstitial ready; loading the slots");
  LoadInterstitials();
}

// Not a pure query: a "no" also starts loading the slots, so that a later check can succeed.
bool AdsManager::CheckIfInterIsLoaded() {
  if (!IsSdkReady() || !DeviceQualifies()) return false;
  for (auto& ad : _interstitialAdArray) {
    if (CanShow(ad)) return true;
  }
  LoadInterstitials();
  return false;
}

// ---- rewarded ad

void AdsManager::LoadVideoAD() {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  if (!CanShow(_rewardedAd)) LoadVideoAdNow();
}

void AdsManager::LoadVideoAdNow() {
  if (!IsSdkReady()) return;
  LoadRewardedFormatNow(_rewardedAd,
                        _showTestAds || _rewardedVideoID.empty() ? TestUnit(ads::AdFormat::Rewarded)
                                                                 : _rewardedVideoID,
                        &AdsManager::LoadVideoAD);
}

// Shared by both rewarded formats. `slot` is captured by reference and written when the load
// answers, so it must be a member of this manager, never a local; WhileAlive keeps the reference
// from being used after the manager is gone.
template <typename Ad>
void AdsManager::LoadRewardedFormatNow(std::shared_ptr<Ad>& slot, const std::string& unit,
                                       void (AdsManager::*reload)()) {
  if (slot) slot->Destroy();
  slot = nullptr;
  Ad::Load(unit, ads::AdRequest{},
           WhileAlive(
               alive_, [this, &slot, reload](std::shared_ptr<Ad> ad, std::optional<ads::AdError>) {
                 if (!ad) return;
                 slot = ad;
                 ad->onAdFullScreenContentClosed = WhileAlive(alive_, [this, reload] {
                   // The reward callback sets this flag. If it is still false at closing, the
                   // player left before earning the reward.
                   if (!_checkIfRewardedAdCompletelyShown) {
                     RewardUnsuccessfull(RewardUnsuccessfulReason::UserClosedAd);
                   }
                   // Both rewarded formats share the flag, so it is cleared for whichever is shown
                   // next.
                   _checkIfRewardedAdCompletelyShown = false;
                   (this->*reload)();
                   GamePlayIsReadyAfterFullScreenAdDispaly();
                 });
                 // Nothing is reloaded after a failed show, unlike after a close.
                 ad->onAdFullScreenContentFailed = WhileAlive(alive_, [this](const ads::AdError&) {
                   RewardUnsuccessfull(RewardUnsuccessfulReason::AdFailedToShow);
                   GamePlayIsReadyAfterFullScreenAdDispaly();
                 });
               }));
}

// The caller must have checked CanShow: `ad` is used here without a null test.
template <typename Ad>
void AdsManager::ShowRewardedFormat(std::shared_ptr<Ad>& ad, const char* name) {
  ShowingFullScreenAd();
  Log::Info("Ads manager: full-screen ad {}: {}", ++fullScreenShows_, name);
  ad->Show(WhileAlive(alive_, [this](const ads::Reward&) {
    // Records that the reward was earned, so the closed callback doesn't report this ad as
    // abandoned.
    _checkIfRewardedAdCompletelyShown = true;
    GrantGeneralReward();
  }));
}

void AdsManager::ShowRewardedVideoAd() {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  if (!CanShow(_rewardedAd)) {
    LoadVideoAD();
    return;
  }
  ShowRewardedFormat(_rewardedAd, "rewarded");
}

bool AdsManager::CheckIfRewardVidAdIsLoaded() {
  if (!IsSdkReady() || !DeviceQualifies()) return false;
  if (CanShow(_rewardedAd)) return true;
  LoadVideoAD();
  return false;
}

// ---- rewarded interstitial

void AdsManager::LoadRewardedInterstitial() {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  if (!CanShow(_rewardedInterstitialAd)) LoadRewardedInterstitialNow();
}

void AdsManager::LoadRewardedInterstitialNow() {
  if (!IsSdkReady()) return;
  LoadRewardedFormatNow(_rewardedInterstitialAd,
                        _showTestAds || _rewardedInterstitialId.empty()
                            ? TestUnit(ads::AdFormat::RewardedInterstitial)
                            : _rewardedInterstitialId,
                        &AdsManager::LoadRewardedInterstitial);
}

void AdsManager::ShowRewardedInterstitial() {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  if (!CanShow(_rewardedInterstitialAd)) {
    LoadRewardedInterstitial();
    return;
  }
  ShowRewardedFormat(_rewardedInterstitialAd, "rewarded interstitial");
}

bool AdsManager::CheckIfRewardInterAdIsLoaded() {
  if (!IsSdkReady() || !DeviceQualifies()) return false;
  if (CanShow(_rewardedInterstitialAd)) return true;
  LoadRewardedInterstitial();
  return false;
}

// ---- reward offers

bool AdsManager::CheckIfRewardInterRewardVidAdIsLoaded() {
  if (!IsSdkReady() || !DeviceQualifies()) return false;
  // Stops at the first ready format, and each check that fails requests its own format. If only
  // the rewarded interstitial is ready, the rewarded ad is requested, the answer is true and the
  // interstitial slots are not asked.
  return CheckIfRewardVidAdIsLoaded() || CheckIfRewardInterAdIsLoaded() || CheckIfInterIsLoaded();
}

// Requests no loads when nothing is ready; that is left to CheckIfRewardInterRewardVidAdIsLoaded,
// which should be asked before an offer is made.
void AdsManager::ShowLoadedRewardInterRewardVidAds() {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  if (CanShow(_rewardedAd)) {
    ShowRewardedVideoAd();
  } else if (CanShow(_rewardedInterstitialAd)) {
    ShowRewardedInterstitial();
  } else {
    for (auto& ad : _interstitialAdArray) {
      if (!CanShow(ad)) continue;
      Log::Info("Ads manager: no rewarded format ready; an interstitial stands in");
      // Set only once a ready slot is found, and before the show, because the ad's closed and
      // failed callbacks read it to decide about the reward.
      _giveInterReward = true;
      ShowInterstitial();
      return;
    }
    Log::Info("Ads manager: no ad ready for the reward offer");
  }
}

// Without a RewardHandler the reward is dropped, not kept for later.
void AdsManager::GrantGeneralReward() {
  if (RewardHandler* handler = RewardHandler::Instance()) handler->GrantReward();
}

void AdsManager::RewardUnsuccessfull(RewardUnsuccessfulReason reason) {
  if (RewardHandler* handler = RewardHandler::Instance()) {
    handler->RewardUnSuccessful(reason);
  }
}

// ---- app-open ad

bool AdsManager::IsAppOpenAdAvailable() const {
  return IsSdkReady() && CanShow(_appOpenAd);
}

void AdsManager::LoadAppOpenAd() {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  if (!CanShow(_appOpenAd)) LoadAppOpenAdNow();
}

void AdsManager::LoadAppOpenAdNow() {
  if (!IsSdkReady()) return;
  // An empty setting requests the test unit here, whereas an interstitial slot with an empty
  // setting stays unfilled.
  const std::string unit =
      _showTestAds || _appOpenId.empty() ? TestUnit(ads::AdFormat::AppOpen) : _appOpenId;
  if (_appOpenAd) _appOpenAd->Destroy();
  _appOpenAd = nullptr;
  ads::AppOpenAd::Load(
      unit, ads::AdRequest{},
      WhileAlive(alive_, [this](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError>) {
        if (!ad) return;
        _appOpenAd = ad;
        ad->onAdFullScreenContentClosed = WhileAlive(alive_, [this] {
          LoadAppOpenAd();
          banners_.RestoreShowingAfterAppOpen();
          GamePlayIsReadyAfterFullScreenAdDispaly();
        });
        // Closing and failing both restore the banners; only closing requests the next app-open
        // ad.
        ad->onAdFullScreenContentFailed = WhileAlive(alive_, [this](const ads::AdError&) {
          banners_.RestoreShowingAfterAppOpen();
          GamePlayIsReadyAfterFullScreenAdDispaly();
        });
      }));
}

void AdsManager::ShowAppOpenAd() {
  ShowAppOpenAdNow(false);
}

// `passLock` overrides LockAppOpenAd only. It does not get past _isFullScreenAdShowing, so the
// start-up ad is also held back by another full-screen ad.
void AdsManager::ShowAppOpenAdNow(bool passLock) {
  if (!IsSdkReady() || !DeviceQualifies()) return;
  if (_isFullScreenAdShowing || (LockAppOpenAd && !passLock)) {
    Log::Info("Ads manager: app-open ad held back ({})",
              _isFullScreenAdShowing ? "a full-screen ad is showing or just closed" : "locked");
    return;
  }
  // A missing ad is requested for a later call; this call shows nothing even if the load succeeds.
  if (!IsAppOpenAdAvailable()) {
    Log::Info("Ads manager: no app-open ad ready; loading one");
    LoadAppOpenAd();
    return;
  }
  ShowingFullScreenAd();
  Log::Info("Ads manager: full-screen ad {}: app-open", ++fullScreenShows_);
  _appOpenAd->Show();
  banners_.HideShowingForAppOpen();
}

}  // namespace wh

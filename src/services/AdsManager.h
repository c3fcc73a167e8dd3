// The one place where the game talks to the ads SDK. It lives in the start-up scene and then
// in the background of every scene: it starts the SDK once consent allows, hands the start-up
// scene over to the menu (optionally with a full-screen ad), keeps interstitial slots, a
// rewarded ad, a rewarded interstitial and an app-open ad loaded on demand, falls back from
// rewarded to rewarded interstitial to interstitial for reward offers, shows the app-open ad
// when the player comes back to the game, owns the four banner slots, and freezes the game
// behind a panel when the internet is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdTypes.h"
#include "services/AdsBannerSlots.h"
#include "services/IAdsManager.h"

namespace wh::ads {
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
class AppOpenAd;
}  // namespace wh::ads

namespace wh {

class Image;
class Text;
class IConsentGate;
class LoadingFullScreenAd;

class AdsManager : public Behaviour, public IAdsManager {
 public:
  enum class ShowFullScreenAdAtStart : int32_t { None = 0, Interstitial = 1, AppOpen = 2 };
  using RewardUnsuccessfulReason = IAdsManager::RewardUnsuccessfulReason;
  using BannerType = AdsBannerSlots::BannerType;

  // Registered (and started) this long after creation, so early callers find nothing.
  static constexpr double kRegistrationDelay = 1.6;
  // After any full-screen ad closes, no app-open ad for this long (real time).
  static constexpr double kFullScreenHoldSeconds = 2.0;
  static AdsManager* Instance() { return instance_; }

  AdsManager();
  ~AdsManager() override;

  // Settings, set in the start-up scene.
  std::vector<std::string> _bannerID, _adaptiveBannerID, _rectangleBannerID;
  std::vector<std::string> _interstitialIDArray;
  std::string _rewardedVideoID, _appOpenId, _rewardedInterstitialId;
  bool _showTestAds = false;
  bool _showAppOpenAd = true;
  ShowFullScreenAdAtStart _fullScreenAdAtStart = ShowFullScreenAdAtStart::None;
  float _minMemSize = 1024.0f;                     // megabytes
  float _waitToRecheckInternetConnection = 60.0f;  // real seconds
  Ref<Image> _loadingBar;
  Ref<Text> _loadingPercentageText;
  Ref<GameObject> _noInternetPanel;
  Ref<LoadingFullScreenAd> _loadingFullSreenAd;
  IConsentGate* _consentController = nullptr;
  // What lies above this folder, filled in by the scene: the level's commercial break restart
  // (when a level is running) and the interface click sound.
  std::function<void()> restartCommercialBreak;
  std::function<void()> playUiClick;

  // No value: the SDK is not started (or its start failed); false: starting; true: ready.
  std::optional<bool> _isInitialized;
  // Started, and the player's consent still allows ad requests.
  bool IsSdkReady() const;
  // Started, whatever consent says now: what is on screen may still be taken down.
  bool IsSdkStarted() const { return _isInitialized == true; }
  bool DeviceQualifies() const { return _memSize >= _minMemSize; }
  std::string TestUnit(ads::AdFormat format) const;

  // Interstitial slots.
  void LoadInterstitials();
  void ShowInterstitial() override;
  bool CheckIfInterIsLoaded() override;
  // Rewarded ad.
  void LoadVideoAD();
  void ShowRewardedVideoAd();
  bool CheckIfRewardVidAdIsLoaded();
  // Rewarded interstitial.
  void LoadRewardedInterstitial();
  void ShowRewardedInterstitial();
  bool CheckIfRewardInterAdIsLoaded();
  // Reward offers: rewarded, else rewarded interstitial, else an interstitial as the reward.
  bool CheckIfRewardInterRewardVidAdIsLoaded() override;
  void ShowLoadedRewardInterRewardVidAds() override;
  // App-open ad.
  bool IsAppOpenAdAvailable() const;
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  // The no-internet panel's continue button.
  void ContinueClick();
  // The settings' privacy button: the privacy options form; a changed answer starts the SDK or
  // stops its requests.
  void ShowPrivacyOptionsForm();

  // Banners.
  void ShowBannerTop() { banners_.Show(AdsBannerSlots::kTop); }
  void ShowBannerTopLeft() override { banners_.Show(AdsBannerSlots::kTopLeft); }
  void ShowRectangleBannerBottomLeft() override { banners_.Show(AdsBannerSlots::kBottomLeft); }
  void ShowFullAdaptiveBannerTop() override { banners_.Show(AdsBannerSlots::kFullAdaptiveTop); }
  void HideAllBanners() override;
  void HideTopBanner() { banners_.HideTop(); }
  void HideTopLeftBanner() { banners_.Hide(AdsBannerSlots::kTopLeft); }
  void HideBottomLeftBanner() override { banners_.Hide(AdsBannerSlots::kBottomLeft); }
  const AdsBannerSlots& Banners() const { return banners_; }

  // State the tests and the console read.
  bool IsFullScreenAdShowing() const { return _isFullScreenAdShowing; }
  // A full-screen ad's card is on screen now.
  static bool IsAdOnScreen();
  float LoadingScreenRandNum() const { return _loadingScreenRandNum; }
  bool HasHandedOver() const { return handedOver_; }
  int InterstitialSlotCount() const { return static_cast<int>(_interstitialAdArray.size()); }
  bool InterstitialSlotReady(int index) const;
  float _memSize = 0.0f;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void Update() override;

 private:
  void StartUp();
  void InitializeMobileAds();
  void InitializeMobileAdsConsent();
  Routine StartupLoadingBar();
  void StartHandOver();
  Routine LoadScene(int index);
  void ShowStartAd();
  // The app-open ad itself; the start-up hand-over passes the lock it holds (see ShowStartAd).
  void ShowAppOpenAdNow(bool passLock);

  Routine LoadInters();
  void TryToLoadInterstitialWithIndex(int index, const std::string& adUnitId);
  void LoadVideoAdNow();
  void LoadRewardedInterstitialNow();
  // The two rewarded formats load and show alike; `reload` asks again after a close.
  template <typename Ad>
  void LoadRewardedFormatNow(std::shared_ptr<Ad>& slot, const std::string& unit,
                             void (AdsManager::*reload)());
  template <typename Ad>
  void ShowRewardedFormat(std::shared_ptr<Ad>& ad, const char* name);
  void LoadAppOpenAdNow();
  void GrantGeneralReward();
  void RewardUnsuccessfull(RewardUnsuccessfulReason reason);
  void ShowingFullScreenAd();
  void GamePlayIsReadyAfterFullScreenAdDispaly();
  Routine FullScreenHold();

  void StartCheckingInternet();
  Routine CheckInternetRoutine();
  // True when the connection is gone and the panel went up.
  bool CheckInternetConnection();
  void RegisterConsoleCommands();

  static inline AdsManager* instance_ = nullptr;

  std::vector<std::shared_ptr<ads::InterstitialAd>> _interstitialAdArray;
  std::shared_ptr<ads::RewardedAd> _rewardedAd;
  std::shared_ptr<ads::RewardedInterstitialAd> _rewardedInterstitialAd;
  std::shared_ptr<ads::AppOpenAd> _appOpenAd;
  AdsBannerSlots banners_;

  float _loadingScreenRandNum = 20.0f;
  bool _isFullScreenAdShowing = false;
  bool _runMeOnce = false;
  bool _continueSceneLoading = false;
  bool _checkIfRewardedAdCompletelyShown = false;
  bool _giveInterReward = false;
  bool _isGameTimeScale0 = false;
  bool handedOver_ = false;
  int fullScreenShows_ = 0;  // numbers the log's full-screen lines
  bool registered_ = false;
  RoutineHandle _checkInternetCo, _gamePlayIsReadyAfterShowingFullScreenAdCo, _loadIntersCo;
  RoutineHandle loadingBarCo_, handOverCo_;
  // While a card is up the game is held still, as a phone stops the game under an ad; the
  // scale others set meanwhile is what the clock gets back when the card goes.
  bool holdingClock_ = false;
  float scaleAfterCard_ = 1.0f;
  // Read by the SDK's callbacks: they may arrive after this manager is gone.
  std::shared_ptr<AdsManager*> alive_;
};

}  // namespace wh

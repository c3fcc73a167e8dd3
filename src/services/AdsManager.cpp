// Start-up, the hand-over to the next scene, the return to the foreground and the internet
// watchdog of the advertising manager. The ad formats themselves are in AdsManagerFormats.cpp.
#include "services/AdsManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/NumberParsing.h"
#include "platform/core/Random.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AppOpenAd.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/RewardedAd.h"
#include "platform/sdk/RewardedInterstitialAd.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IConsentGate.h"
#include "services/LoadingFullScreenAd.h"
#include "state/GameScenes.h"

namespace wh {
namespace {

constexpr double kStartAdWaitSeconds = 4.0;   // real time for the preloaded start ad to arrive
constexpr double kAfterStartAdSeconds = 1.0;  // real time before the next scene may activate
// Half a percent per step: reaching the random stop of 20 to 40 percent takes 40 to 80 steps,
// nominally 0.6 to 1.2 seconds.
constexpr double kStartupBarStepSeconds = 0.015;
constexpr float kStartupBarStep = 0.5f;
constexpr double kReconnectWaitSeconds = 60.0;  // after continue on the no-internet panel

// Takes percent from 0 to 100, while the image's fill runs from 0 to 1. Either target may be
// missing.
void ShowBar(Image* bar, Text* text, float percent) {
  if (bar) bar->SetFillAmount(percent / 100.0f);
  if (text) text->text = FormatF0(percent) + "%";
}

}  // namespace

AdsManager::AdsManager() : banners_(*this) {}

AdsManager::~AdsManager() = default;

std::string AdsManager::TestUnit(ads::AdFormat format) const {
  return ads::AdNetwork::Get().Settings().TestUnit(format);
}

// _isInitialized has three states: empty before a start or after a failure, false while the SDK is
// starting, true once it is up. Only true counts here. Without a consent controller, consent is
// taken as given.
bool AdsManager::IsSdkReady() const {
  return _isInitialized == true && (!_consentController || _consentController->CanRequestAds());
}

bool AdsManager::IsAdOnScreen() {
  const ads::AdNetwork* network = ads::AdNetwork::Find();
  return network && network->Showing();
}

void AdsManager::Awake() {
  // SDK and consent callbacks may arrive after this object is gone. They hold a weak pointer to
  // this cell and return when it has expired or holds null.
  alive_ = std::make_shared<AdsManager*>(this);
  Invoke([this] { StartUp(); }, kRegistrationDelay);
}

void AdsManager::OnDestroy() {
  // Cleared first, so a callback that arrives during or after the clean-up below does nothing.
  if (alive_) *alive_ = nullptr;
  for (auto& ad : _interstitialAdArray) {
    if (ad) ad->Destroy();
  }
  if (_rewardedAd) _rewardedAd->Destroy();
  if (_rewardedInterstitialAd) _rewardedInterstitialAd->Destroy();
  if (_appOpenAd) _appOpenAd->Destroy();
  // A duplicate that StartUp turned away never registered, and must not remove the surviving
  // manager's console commands and registration.
  if (!registered_) return;
  Engine::Current().GetConsole().Unregister("ads.manager");
  Engine::Current().GetConsole().Unregister("ads.foreground");
  Engine::Current().GetConsole().Unregister("ads.check-internet");
  Unregister(this);
  if (instance_ == this) instance_ = nullptr;
}

void AdsManager::StartUp() {
  // Only the first manager lives on across scenes; one from a scene loaded later destroys its own
  // object before it registers anything.
  if (instance_ && instance_ != this) {
    Engine::Current().Destroy(gameObject);
    return;
  }
  instance_ = this;
  Register(this);
  registered_ = true;
  Engine::Current().DontDestroyOnLoad(gameObject);
  RegisterConsoleCommands();
  // One empty slot per configured unit id, so both arrays share their indices.
  _interstitialAdArray.assign(_interstitialIDArray.size(), nullptr);
  _memSize = static_cast<float>(Engine::Current().App().SystemMemorySizeMB());
  ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  // Used twice: the start-up bar stops here, and LoadScene moves the bar only once real progress
  // has reached the same value.
  _loadingScreenRandNum = Random::Range(20.0f, 40.0f);
  RestartRoutine(loadingBarCo_, StartupLoadingBar());
  // If consent already allows ads, the SDK starts without waiting for the consent flow. The later
  // call from the consent callback then returns at once, because _isInitialized has a value.
  if (_consentController && _consentController->CanRequestAds()) InitializeMobileAds();
  InitializeMobileAdsConsent();
}

void AdsManager::InitializeMobileAdsConsent() {
  if (!_consentController) {
    // No consent flow in this scene: nothing asks the player, so ads go ahead as consented.
    InitializeMobileAds();
    return;
  }
  std::weak_ptr<AdsManager*> alive = alive_;
  _consentController->GatherConsent([this, alive](std::optional<std::string> error) {
    if (alive.expired() || !*alive.lock()) return;
    if (error) {
      Log::Warning("Failed to gather consent with error: {}", *error);
    } else {
      Log::Info("Ads manager: consent gathered, ads {}",
                _consentController->CanRequestAds() ? "may be requested" : "may not be requested");
    }
    // An error alone does not rule ads out; CanRequestAds decides. Both branches must lead to the
    // hand-over, here directly or through the SDK callback, or the player would stay in the
    // loading scene.
    if (_consentController->CanRequestAds()) {
      InitializeMobileAds();
    } else {
      StartHandOver();
    }
  });
}

void AdsManager::ShowPrivacyOptionsForm() {
  if (!_consentController) return;
  std::weak_ptr<AdsManager*> alive = alive_;
  _consentController->ShowPrivacyOptionsForm([this, alive](std::optional<std::string> error) {
    if (alive.expired() || !*alive.lock()) return;
    if (error) Log::Warning("Privacy options form error: {}", *error);
    const bool allowed = _consentController->CanRequestAds();
    Log::Info("Ads manager: privacy options closed, ads {}",
              allowed ? "may be requested" : "may not be requested");
    // The choice can go either way at any time: new consent starts the SDK if it is not yet
    // running, and withdrawn consent takes down the banners on screen.
    if (allowed) {
      InitializeMobileAds();
    } else {
      HideAllBanners();
    }
  });
}

void AdsManager::InitializeMobileAds() {
  // Covers both a start in progress and a finished one.
  if (_isInitialized.has_value()) return;
  _isInitialized = false;
  std::weak_ptr<AdsManager*> alive = alive_;
  ads::MobileAds::Initialize([this, alive](std::optional<ads::InitializationStatus> status) {
    if (alive.expired() || !*alive.lock()) return;
    if (status) {
      Log::Info("Ads manager: SDK initialisation complete");
      _isInitialized = true;
      Invoke([this] { LoadVideoAD(); }, 3.0);
      Invoke([this] { LoadRewardedInterstitial(); }, 2.5);
    } else {
      Log::Error("Ads manager: SDK initialisation failed; the game runs without ads");
      // Back to empty, so a later call may try again.
      _isInitialized.reset();
    }
    // Consent given later from the privacy options starts the SDK after the hand-over.
    if (!handedOver_) StartHandOver();
  });
}

// Runs the bar to its random stop and holds the app-open lock, which LoadScene releases after the
// scene change. The bar ends on the first half step at or above the stop: 27.3 gives 27.5.
Routine AdsManager::StartupLoadingBar() {
  LockAppOpenAd = true;
  float count = 0.0f;
  while (count < _loadingScreenRandNum) {
    count += kStartupBarStep;
    ShowBar(_loadingBar, _loadingPercentageText, count);
    co_await WaitForSeconds(kStartupBarStepSeconds);
  }
  // LoadScene waits for this flag, so the next scene does not begin to load before the bar has
  // stopped.
  _continueSceneLoading = true;
  StartCheckingInternet();
}

void AdsManager::StartHandOver() {
  Scene* active = Engine::Current().Scenes().GetActiveScene();
  // The scene after the active one in build order, or scene 1 when there is no active scene.
  // Restarting drops a hand-over already under way.
  int next = active ? active->BuildIndex() + 1 : 1;
  RestartRoutine(handOverCo_, LoadScene(next));
}

// Loads the next scene behind the start ad: wait for the bar, request the ads, give the start ad
// time to arrive, then load with activation held back until the ad has had its turn.
Routine AdsManager::LoadScene(int index) {
  co_await WaitUntil([this] { return _continueSceneLoading; });
  // The format wanted at start is requested first; in the other branch the interstitials follow a
  // second later.
  if (_fullScreenAdAtStart == ShowFullScreenAdAtStart::Interstitial) {
    LoadInterstitials();
  } else {
    LoadAppOpenAd();
    Invoke([this] { LoadInterstitials(); }, 1.0);
  }
  const bool startAd = _fullScreenAdAtStart != ShowFullScreenAdAtStart::None;
  if (IsSdkReady() && startAd) co_await WaitForSecondsRealtime(kStartAdWaitSeconds);
  std::shared_ptr<AsyncOperation> load = Engine::Current().Scenes().LoadSceneAsync(index);
  if (!load) co_return;
  // Keeps the loaded scene from taking over before the start ad has been shown.
  load->allowSceneActivation = false;
  while (true) {
    // Reached only after activation was allowed below. From here on, returning to the foreground
    // may bring an app-open ad, so the lock opens and one is requested.
    if (load->IsDone()) {
      Log::Info("Ads manager: handed over to scene {}", index);
      LockAppOpenAd = false;
      handedOver_ = true;
      LoadAppOpenAd();
      co_return;
    }
    const float progress = load->Progress();
    if (progress > 0.5f) {
      // The loop passes here every frame, but the start ad is shown once. Activation is still off
      // during the wait that follows.
      if (!_runMeOnce) {
        _runMeOnce = true;
        if (IsSdkReady() && startAd) {
          ShowStartAd();
          co_await WaitForSecondsRealtime(kAfterStartAdSeconds);
        }
      }
      if (progress >= 0.9f) load->allowSceneActivation = true;
    }
    // Progress of 0.9 counts as full, so 0.45 shows 50 percent. Waiting for the random stop keeps
    // the bar from running backwards: with a stop of 30 it resumes at about 33 percent.
    if (progress >= _loadingScreenRandNum / 100.0f) {
      ShowBar(_loadingBar, _loadingPercentageText, std::clamp(progress / 0.9f, 0.0f, 1.0f) * 100);
    }
    co_await NextFrame();
  }
}

void AdsManager::ShowStartAd() {
  if (_fullScreenAdAtStart == ShowFullScreenAdAtStart::Interstitial) {
    ShowInterstitial();
  } else if (_fullScreenAdAtStart == ShowFullScreenAdAtStart::AppOpen && _showAppOpenAd) {
    // The start-up bar still holds the app-open lock here; it is there against app-open ads
    // from elsewhere, not against the start ad the hand-over waited four seconds for.
    ShowAppOpenAdNow(true);
  }
}

void AdsManager::OnApplicationPause(bool paused) {
  if (paused) return;
  if (!IsSdkReady() || !DeviceQualifies() || !_showAppOpenAd) return;
  // The flag stays set for a while after a full-screen ad closes, so coming back from that ad does
  // not set off another one.
  if (_isFullScreenAdShowing || LockAppOpenAd) {
    Log::Info("Ads manager: back in the foreground; no app-open ad ({})",
              LockAppOpenAd ? "locked" : "a full-screen ad is showing or just closed");
    return;
  }
  // An active panel means it is already in use for another ad.
  if (!_loadingFullSreenAd || _loadingFullSreenAd->gameObject->ActiveSelf()) return;
  if (IsAppOpenAdAvailable()) {
    Log::Info("Ads manager: back in the foreground; app-open ad over the loading panel");
    _loadingFullSreenAd->gameObject->SetActive(true);
    _loadingFullSreenAd->ShowFullScreenAdWithLoadingBackground(
        LoadingFullScreenAd::FullScreenAdType::AppOpen);
  } else {
    // Nothing to show this time; the request prepares for the next return.
    LoadAppOpenAd();
  }
}

void AdsManager::Update() {
  const bool onScreen = IsAdOnScreen();
  // With no ad up and no clock held, the time scale is left to the game.
  if (!onScreen && !holdingClock_) return;
  const float scale = Time::TimeScale();
  // Remembers the scale to restore. If an ad appears at scale 1, then 1 is stored and the clock
  // set to 0; the zeros read on later frames are our own and are ignored. If the game sets 0.5
  // meanwhile, that is stored instead and applied when the ad goes. A game already paused at 0
  // stays paused.
  if (!holdingClock_ || scale != 0.0f) scaleAfterCard_ = scale;
  holdingClock_ = onScreen;
  Time::SetTimeScale(onScreen ? 0.0f : scaleAfterCard_);
}

void AdsManager::GamePlayIsReadyAfterFullScreenAdDispaly() {
  RestartRoutine(_gamePlayIsReadyAfterShowingFullScreenAdCo, FullScreenHold());
}

Routine AdsManager::FullScreenHold() {
  co_await NextFrame();
  // Real time, because the time scale may be 0 when an ad has just closed.
  co_await WaitForSecondsRealtime(kFullScreenHoldSeconds);
  _isFullScreenAdShowing = false;
}

void AdsManager::ShowingFullScreenAd() {
  // A hold left over from the previous ad would otherwise clear the flag while this one is
  // showing.
  StopRoutine(_gamePlayIsReadyAfterShowingFullScreenAdCo);
  _isFullScreenAdShowing = true;
}

void AdsManager::StartCheckingInternet() {
  RestartRoutine(_checkInternetCo, CheckInternetRoutine());
}

Routine AdsManager::CheckInternetRoutine() {
  while (true) {
    // Counts in real time, so a paused game is checked as well.
    co_await WaitForSecondsRealtime(_waitToRecheckInternetConnection);
    if (_noInternetPanel && _noInternetPanel->ActiveSelf()) continue;
    // Must be read before the check, which sets the scale to 0 when offline. ContinueClick uses it
    // to decide whether the game was running.
    _isGameTimeScale0 = Time::TimeScale() == 0.0f;
    // Ends the routine when offline; ContinueClick starts it again.
    if (CheckInternetConnection()) co_return;
  }
}

// Returns true when there is no connection, having stopped the clock and raised the panel; false
// means the device is online and nothing changed.
bool AdsManager::CheckInternetConnection() {
  if (Engine::Current().App().InternetReachability() != NetworkReachability::NotReachable) {
    return false;
  }
  Log::Info("Ads manager: no internet connection; the game waits behind the no-internet panel");
  Time::SetTimeScale(0.0f);
  if (_noInternetPanel) _noInternetPanel->SetActive(true);
  HideBottomLeftBanner();
  StopRoutine(_checkInternetCo);
  return true;
}

void AdsManager::ContinueClick() {
  // A game that was already paused when the connection dropped stays paused.
  if (!_isGameTimeScale0) Time::SetTimeScale(1.0f);
  if (_noInternetPanel) _noInternetPanel->SetActive(false);
  // Gives the player this long to reconnect before the next check can raise the panel again.
  _waitToRecheckInternetConnection = static_cast<float>(kReconnectWaitSeconds);
  StartCheckingInternet();
  // The break timer is restarted only while the gameplay host scene is loaded, not from a menu.
  Scene* host = Engine::Current().Scenes().GetSceneByName(GameScenes::kGamePlayScenesManager);
  if (host && host->IsLoaded() && restartCommercialBreak) restartCommercialBreak();
  if (playUiClick) playUiClick();
}

void AdsManager::HideAllBanners() {
  if (!IsSdkStarted()) return;
  HideTopBanner();
  HideBottomLeftBanner();
  HideTopLeftBanner();
}

void AdsManager::RegisterConsoleCommands() {
  Console& console = Engine::Current().GetConsole();
  console.Register(
      "ads.manager", "ads.manager: the advertising manager's readiness and slots",
      [this](const std::vector<std::string>&) {
        std::string slots;
        // One character per slot: "R-R" means the first and third of three interstitials are
        // ready.
        for (int i = 0; i < InterstitialSlotCount(); ++i) {
          slots += InterstitialSlotReady(i) ? "R" : "-";
        }
        return ConsoleResult{
            true, fmt::format("sdk={} interstitials={} rewarded={} rewardedInter={} "
                              "appOpen={} fullScreen={} lock={}",
                              IsSdkReady() ? "ready" : "not-ready", slots,
                              CheckIfRewardVidAdIsLoaded(), CheckIfRewardInterAdIsLoaded(),
                              IsAppOpenAdAvailable(), _isFullScreenAdShowing, LockAppOpenAd)};
      });
  console.Register("ads.foreground",
                   "ads.foreground: the player leaves the game and comes back to it",
                   [](const std::vector<std::string>&) {
                     Engine::Current().App().NotifyPause(true);
                     Engine::Current().App().NotifyPause(false);
                     return ConsoleResult{true, "back in the foreground"};
                   });
  console.Register("ads.check-internet",
                   "ads.check-internet: checks the connection now, as the minute's check does",
                   [this](const std::vector<std::string>&) {
                     // Recorded first, as in the routine, so that ContinueClick restores the right
                     // state after this command too.
                     _isGameTimeScale0 = Time::TimeScale() == 0.0f;
                     return ConsoleResult{true, CheckInternetConnection() ? "offline" : "online"};
                   });
}

}  // namespace wh

/*
 * Runs the advertising break as one endless routine: wait, count down, cover the screen, stop the
 * clock, show the interstitial, restore everything and wait again. Reset is the way to start,
 * restart or stop it, and the flag freezing_ tells Reset and outside callers whether the stopped
 * clock is the break's own doing. The routine belongs to the owning level manager, which also says
 * when the level is finished.
 */
#include "game/CommercialBrake.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsInitializer.h"
#include "services/IAdsManager.h"

namespace wh {
namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool Online() {
  return Engine::Current().App().InternetReachability() != NetworkReachability::NotReachable;
}

bool InterstitialReady() {
  IAdsManager* ads = IAdsManager::Instance();
  return ads && ads->CheckIfInterIsLoaded();
}

}  // namespace

void CommercialBrake::Reset(bool stop, double waitTime) {
  // The routine is stopped before the clean-up, since once stopped it cannot undo its own freeze;
  // EndFreeze does that in its place.
  owner_.StopRoutine(_commercialBrakeCo);
  if (freezing_) EndFreeze();
  SetActive(_commercialBrakePopUp, false);
  SetActive(_circleScreenCover, false);
  if (!stop) _commercialBrakeCo = owner_.StartRoutine(CommercialBrakeCheck(waitTime));
}

bool CommercialBrake::IsRunning() const {
  return owner_.IsRoutineRunning(_commercialBrakeCo);
}

// A break stopped while it freezes the game gives the clock back, unless the player has paused
// meanwhile, and lets app-open advertisements in again.
void CommercialBrake::EndFreeze() {
  freezing_ = false;
  if (!owner_.IsPaused()) Time::SetTimeScale(1.0f);
  if (IAdsManager* ads = IAdsManager::Instance()) ads->LockAppOpenAd = false;
}

void CommercialBrake::ShowCountdown(float elapsed) {
  if (_commercialBrakeTimerOutline) {
    _commercialBrakeTimerOutline->SetFillAmount(std::max(0.0f, 1.0f - elapsed / kCountdownSeconds));
  }
  if (_commercialBrakeCountTxt) {
    // The number is rounded to the nearest second: at 1.25 seconds elapsed, 3.75 remain and "4"
    // shows while the outline is at 0.75. Below half a second left it shows "0".
    const long left = std::lround(std::max(0.0f, kCountdownSeconds - elapsed));
    _commercialBrakeCountTxt->text = std::to_string(left);
  }
}

Routine CommercialBrake::CommercialBrakeCheck(double timeToWait) {
  while (true) {
    // The finish is checked once per round, before the wait, so a level that ends during the wait
    // is noticed at the next pass.
    if (owner_.IsLevelFinished()) co_return;
    co_await WaitForSeconds(timeToWait);
    if (!Online()) continue;  // this interval passes without a break
    while (!InterstitialReady()) co_await WaitForSeconds(kReadyPollSeconds);

    // The loop above ends only when Instance() is not null, and no wait lies between, so the
    // pointer needs no check here.
    IAdsManager::Instance()->LockAppOpenAd = true;
    SetActive(_commercialBrakePopUp, true);
    float elapsed = 0.0f;
    ShowCountdown(elapsed);
    while (elapsed < kCountdownSeconds) {
      co_await NextFrame();
      elapsed += Time::DeltaTime();
      ShowCountdown(elapsed);
    }

    SetActive(_circleScreenCover, true);
    freezing_ = true;
    Time::SetTimeScale(0.0f);
    // With the time scale at zero a wait in game time would not end, so both waits around the
    // interstitial count real time.
    co_await WaitForSecondsRealtime(kCoverSeconds);
    if (IAdsManager* ads = IAdsManager::Instance()) ads->ShowInterstitial();
    co_await WaitForSecondsRealtime(kAfterInterstitialSeconds);

    freezing_ = false;
    Time::SetTimeScale(1.0f);
    SetActive(_circleScreenCover, false);
    SetActive(_commercialBrakePopUp, false);
    if (IAdsManager* ads = IAdsManager::Instance()) ads->LockAppOpenAd = false;
    AnalyticsInitializer::LogEventIfReady("Usr_Watched_In_GP_Ad");
  }
}

}  // namespace wh

/*
 * Runs the loading panel as one coroutine: starting it replaces a count in progress, and the
 * coroutine owns the frozen clock until it hides its own object.
 */
#include "services/LoadingFullScreenAd.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"

namespace wh {

void LoadingFullScreenAd::ShowFullScreenAdWithLoadingBackground(FullScreenAdType fullScreenAdType) {
  RestartRoutine(_startLoadingSreenCo, PanelRoutine(fullScreenAdType));
}

void LoadingFullScreenAd::ShowPercentage(int percentage) {
  if (_loadingPercentageText) _loadingPercentageText->text = FormatN0(percentage) + "%";
  if (_loadingBar) _loadingBar->SetFillAmount(static_cast<float>(percentage) / 100.0f);
}

Routine LoadingFullScreenAd::PanelRoutine(FullScreenAdType type) {
  _isPreTimeScaleZero = Time::TimeScale() == 0.0f;
  Time::SetTimeScale(0.0f);
  _runOnce = false;
  if (_loadingBar) _loadingBar->SetFillAmount(0.0f);
  if (_loadingPercentageText) _loadingPercentageText->text = "0%";
  int percentage = 1;
  while (true) {
    ShowPercentage(percentage);
    // Waits in real time because the time scale is zero here; a wait on game time would not
    // advance.
    co_await WaitForSecondsRealtime(kStepSeconds);
    if (percentage <= kAskAfterPercent) {
      ++percentage;
      continue;
    }
    // First reached at 75, since 74 still takes the branch above. With no manager yet, `_runOnce`
    // stays false and the next percent tries again; types other than AppOpen request nothing here.
    if (!_runOnce && AdsManager::Instance()) {
      _runOnce = true;
      if (type == FullScreenAdType::AppOpen) AdsManager::Instance()->ShowAppOpenAd();
      // On a phone the game itself stops under the ad; here it runs on, so the count waits.
      co_await WaitWhile([] { return AdsManager::Instance() && AdsManager::IsAdOnScreen(); });
    }
    if (percentage >= 100) break;
    ++percentage;
  }
  if (!_isPreTimeScaleZero) Time::SetTimeScale(1.0f);
  gameObject->SetActive(false);
}

}  // namespace wh

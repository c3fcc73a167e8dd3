#include "game/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "audio/ISoundManager.h"
#include "camera/Torv_Camera.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/IAdsManager.h"
#include "state/GameScenes.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// The bar's fill for load progress `p`: a first half ends where the host scene's second half
// begins, both offset by the step phase's end so the two read as one climb.
float FillFor(float p, bool secondHalf, int randVal) {
  const float offset = secondHalf ? 0.5f : -0.5f;
  return std::clamp((p + offset + static_cast<float>(randVal) / 100.0f) / 0.9f, 0.0f, 1.0f);
}

}  // namespace

void LoadingScreen::LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode,
                              bool showInterstitial) {
  _runOnce = false;
  ShowOnlyLabel(-1);
  RestartRoutine(_sceneLoadingCo, LoadingRoutine(sceneName, loadSceneMode, showInterstitial));
  if (IAdsManager* ads = IAdsManager::Instance()) ads->LockAppOpenAd = showInterstitial;
}

void LoadingScreen::SetFill(float fill) {
  fill_ = fill;
  if (_bar) _bar->SetFillAmount(fill);
  if (_percentageText)
    _percentageText->text = fmt::format("{}%", static_cast<int>(std::lround(fill * 100.0f)));
}

void LoadingScreen::ShowOnlyLabel(int index) {
  for (size_t i = 0; i < _loadingLabels.size(); ++i) {
    if (_loadingLabels[i]) _loadingLabels[i]->SetActive(static_cast<int>(i) == index);
  }
}

std::shared_ptr<AsyncOperation> LoadingScreen::StartLoad(const std::string& sceneName,
                                                         LoadSceneMode mode) {
  if (startLoad) return startLoad(sceneName, mode);
  return Engine::Current().Scenes().LoadSceneAsync(sceneName, mode);
}

Routine LoadingScreen::LoadingRoutine(std::string sceneName, LoadSceneMode mode,
                                      bool showInterstitial) {
  const bool isSecondHalfLoading = sceneName != GameScenes::kGamePlayScenesManager;
  ShowOnlyLabel(isSecondHalfLoading ? 1 : 0);
  const int randVal = Random::Range(20, 30);
  SetFill(0.0f);
  if (!isSecondHalfLoading) {
    // Real-time waits, so the steps also climb under a stopped clock ("Next" on a paused level).
    // Counted in whole percents: adding 0.01 to a float 25 times need not reach 0.25.
    for (int percent = 1; percent <= randVal; ++percent) {
      SetFill(static_cast<float>(percent) / 100.0f);
      co_await WaitForSecondsRealtime(0.01);
    }
  }
  std::shared_ptr<AsyncOperation> op = StartLoad(sceneName, mode);
  if (!op) {
    // The engine has said why; the bar stays where it is.
    Log::Error("Loading screen: '{}' did not start loading; the bar stays at {}%", sceneName,
               std::lround(fill_ * 100.0f));
    co_return;
  }
  op->allowSceneActivation = false;
  while (!op->IsDone()) {
    const float p = op->Progress();
    const float value = FillFor(p, isSecondHalfLoading, randVal);
    if (value >= fill_) SetFill(value);
    if (isSecondHalfLoading && !_runOnce && p >= 0.8f) {
      _runOnce = true;
      ShowOnlyLabel(2);
    }
    if (showInterstitial && !_runInterOnce && p >= 0.5f) {
      _runInterOnce = true;
      // Asked for, not awaited: the load goes on while it shows.
      if (IAdsManager* ads = IAdsManager::Instance()) ads->ShowInterstitial();
    }
    if (p >= 0.9f) {
      op->allowSceneActivation = true;
      if (IAdsManager* ads = IAdsManager::Instance()) ads->LockAppOpenAd = false;
    }
    co_await NextFrame();
  }
}

void LoadingScreen::RestartGamePlay() {
  SceneManager& scenes = Engine::Current().Scenes();
  if (Scene* host = scenes.GetSceneByName(GameScenes::kGamePlayScenesManager);
      host && host->IsLoaded()) {
    scenes.SetActiveScene(host);
  }
  RestartRoutine(_restartSceneCo, RestartGamePlayRoutine());
}

Routine LoadingScreen::RestartGamePlayRoutine() {
  co_await WaitUntil([] {
    Scene* active = Engine::Current().Scenes().GetActiveScene();
    return active && active->Name() == GameScenes::kGamePlayScenesManager;
  });
  // The bus's camera goes dark for the reload; the sound manager's own ear keeps the audio.
  if (Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull()) {
    if (Torv_Camera* camera = registry->activeCamera.Get()) camera->gameObject->SetActive(false);
  }
  if (ISoundManager* sound = ISoundManager::Instance()) {
    if (AudioListener* listener = sound->OwnAudioListener()) listener->SetEnabled(true);
  }
  LoadScene(GameScenes::kGamePlayScenesManager, LoadSceneMode::Single, false);
}

}  // namespace wh

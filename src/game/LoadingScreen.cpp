#include "game/LoadingScreen.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GameScenes.h"

namespace wh {

void LoadingScreen::LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode,
                              bool showInterstitial) {
  _runOnce = false;
  ShowOnlyLabel(-1);
  RestartRoutine(_sceneLoadingCo, LoadingRoutine(sceneName, loadSceneMode, showInterstitial));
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

Routine LoadingScreen::LoadingRoutine(std::string sceneName, LoadSceneMode mode,
                                      bool showInterstitial) {
  const bool isSecondHalfLoading = sceneName != GameScenes::kGamePlayScenesManager;
  ShowOnlyLabel(isSecondHalfLoading ? 1 : 0);
  const int randVal = Random::Range(20, 30);
  SetFill(0.0f);
  if (!isSecondHalfLoading) {
    while (fill_ < randVal / 100.0f) {
      SetFill(fill_ + 0.01f);
      co_await WaitForSecondsRealtime(0.01);
    }
  }
  operation_ = Engine::Current().Scenes().LoadSceneAsync(sceneName, mode);
  if (!operation_) co_return;  // an unknown scene: the engine said so, the bar stays where it is
  operation_->allowSceneActivation = false;
  std::shared_ptr<AsyncOperation> op = operation_;
  while (!op->IsDone()) {
    const float p = op->Progress();
    const float offset = isSecondHalfLoading ? 0.5f : -0.5f;
    const float value = std::clamp((p + offset + randVal / 100.0f) / 0.9f, 0.0f, 1.0f);
    if (value >= fill_) SetFill(value);
    if (isSecondHalfLoading && !_runOnce && p >= 0.8f) {
      _runOnce = true;
      ShowOnlyLabel(2);
    }
    if (showInterstitial && !_runInterOnce && p >= 0.5f) {
      _runInterOnce = true;
    }
    if (p >= 0.9f) op->allowSceneActivation = true;
    co_await NextFrame();
  }
}

void LoadingScreen::RestartGamePlay() {
  if (Scene* host = Engine::Current().Scenes().GetSceneByName(GameScenes::kGamePlayScenesManager);
      host && host->IsLoaded()) {
    Engine::Current().Scenes().SetActiveScene(host);
  }
  RestartRoutine(_restartSceneCo, RestartGamePlayRoutine());
}

Routine LoadingScreen::RestartGamePlayRoutine() {
  co_await WaitUntil([] {
    Scene* active = Engine::Current().Scenes().GetActiveScene();
    return active && active->Name() == GameScenes::kGamePlayScenesManager;
  });
  LoadScene(GameScenes::kGamePlayScenesManager, LoadSceneMode::Single, false);
}

}  // namespace wh

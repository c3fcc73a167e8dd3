// Loads a scene behind a progress bar with a percentage. Entering a level takes two loads by
// two loading screens (the host scene, then the mode's scene), so the bar is split into a first
// and a second half that together read as one continuous load. It asks for one interstitial
// half-way and keeps app-open advertisements away while it works.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace wh {

class Image;
class Text;

class LoadingScreen : public Behaviour {
 public:
  Ref<Image> _bar;
  Ref<Text> _percentageText;
  // 0: first-half label, 1: second-half label, 2: shown near the end of a second half.
  std::vector<Ref<GameObject>> _loadingLabels;
  // Starts the engine's load; a stand-in may take its place (a test's load driven by hand).
  std::function<std::shared_ptr<AsyncOperation>(const std::string&, LoadSceneMode)> startLoad;

  void LoadScene(const std::string& sceneName, LoadSceneMode loadSceneMode, bool showInterstitial);
  void RestartGamePlay();

  // The fill the bar shows (0..1), for tests and the script probe.
  float BarFill() const { return fill_; }
  bool HasShownInterstitial() const { return _runInterOnce; }

 private:
  Routine LoadingRoutine(std::string sceneName, LoadSceneMode mode, bool showInterstitial);
  Routine RestartGamePlayRoutine();
  std::shared_ptr<AsyncOperation> StartLoad(const std::string& sceneName, LoadSceneMode mode);
  void SetFill(float fill);
  void ShowOnlyLabel(int index);

  bool _runOnce = false;
  bool _runInterOnce = false;
  float fill_ = 0.0f;
  RoutineHandle _sceneLoadingCo;
  RoutineHandle _restartSceneCo;
};

}  // namespace wh

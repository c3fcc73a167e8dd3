// A short full-screen loading panel in front of the app-open ad when the player returns to the
// game: it freezes the game, counts 1 % to 100 % in about a second of real time, asks for the
// ad once past 74 %, then gives the clock back and hides itself.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class Image;
class Text;

class LoadingFullScreenAd : public Behaviour {
 public:
  enum class FullScreenAdType : int32_t { AppOpen = 0, Interstitial = 1, None = 2 };
  static constexpr double kStepSeconds = 0.01;  // real time per percent
  static constexpr int kAskAfterPercent = 74;

  // Set in the scene.
  Ref<Image> _loadingBar;
  Ref<Text> _loadingPercentageText;

  // The caller activates the panel's object first; a call while counting starts again at 1 %.
  void ShowFullScreenAdWithLoadingBackground(FullScreenAdType fullScreenAdType);
  bool IsCounting() const { return IsRoutineRunning(_startLoadingSreenCo); }

 private:
  Routine PanelRoutine(FullScreenAdType type);
  void ShowPercentage(int percentage);

  bool _runOnce = false;
  bool _isPreTimeScaleZero = false;
  RoutineHandle _startLoadingSreenCo;
};

}  // namespace wh

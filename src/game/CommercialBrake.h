// The commercial break of a running level: after an interval of play (when the device is online
// and an interstitial is ready) a five-second countdown with a shrinking radial outline, then a
// screen cover, the frozen game and the interstitial, and the next interval.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace wh {

class GameObject;
class Image;
class Text;
class GamePlayManager;

class CommercialBrake {
 public:
  static constexpr float kCountdownSeconds = 5.0f;
  // Polling for an interstitial that is not ready yet.
  static constexpr double kReadyPollSeconds = 2.0;
  // Real time around the interstitial while the game is frozen.
  static constexpr double kCoverSeconds = 1.5;
  static constexpr double kAfterInterstitialSeconds = 1.0;

  explicit CommercialBrake(GamePlayManager& owner) : owner_(owner) {}

  // Set in the scene.
  Ref<GameObject> _commercialBrakePopUp;
  Ref<Image> _commercialBrakeTimerOutline;
  Ref<Text> _commercialBrakeCountTxt;
  Ref<GameObject> _circleScreenCover;

  // Hides the pop-up and the cover; unless `stop`, starts the wait again with `waitTime`.
  void Reset(bool stop, double waitTime);
  bool IsRunning() const;
  // From the cover to the end of the interstitial the game is frozen by the break itself.
  bool IsFreezing() const { return freezing_; }

 private:
  Routine CommercialBrakeCheck(double timeToWait);
  void ShowCountdown(float elapsed);
  void EndFreeze();

  GamePlayManager& owner_;
  RoutineHandle _commercialBrakeCo;
  bool freezing_ = false;
};

}  // namespace wh

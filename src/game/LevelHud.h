// What the player sees and touches while a level runs: the road-cash counter with its
// count-up and pop-up, the multiplier on road cash, the pause panel, the horn and music bars
// that close themselves, the in-level music player and the two banner layouts.
#pragma once

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace wh {

class Animator;
class GameObject;
class GamePlayManager;
class Slider;
class Text;

class LevelHud {
 public:
  static constexpr float kCountUpSeconds = 2.0f;
  static constexpr float kCoinSoundEvery = 0.12f;
  // A bar closes itself this long (game time) after its last use.
  static constexpr double kBarCloseSeconds = 5.0;

  explicit LevelHud(GamePlayManager& owner) : owner_(owner) {}

  // Set in the scene.
  Ref<GameObject> _freeRoamCashBar;
  Ref<Text> _freeRoamCashTotalTxt;
  Ref<GameObject> _freeRoamCashCollect;
  Ref<Text> _freeRoamCashCollectTxt;
  Ref<GameObject> _gpRewardDoubleBtn;
  Ref<Text> _levelPauseCashTxt;
  Ref<Animator> _hornBtn;
  Ref<Animator> _musicBtn;
  Ref<GameObject> _musicPlayPauseBtn;
  Ref<GameObject> _musicRepeatBtn;
  Ref<Slider> _gpMusicSlider;
  Ref<GameObject> _topLeftStandardSafetyBanner;
  Ref<GameObject> _topFullAdaptiveSafetyBanner;
  Ref<GameObject> _bottomLeftRectangleSafetyBanner;

  // The shown total `elapsed` seconds into a count-up from `from` to `to`.
  static int CountUpValue(int from, int to, float elapsed);

  void ShowCashBar();
  void UpdateFreeRoamCashText(int amount);
  void UpdateCashXAsReward(int x);
  void Pause();
  void Resume();
  bool IsPaused() const;
  void ToggleHornBar();
  void ToggleMusicBar();
  void HideHornsBar();
  void HideMusicBar();
  void PlayHorn(int num);
  void MusicControllerClick(std::string_view name);
  void MusicVolumeGP(float value);
  void ShowMusicVolume();
  void ShowGamePlayAds();
  void ShowGamePlayPannelAds();
  void ActiveGPSafetyBanners();
  void ActiveGPPanelsSafetyBanners();
  void SetVehicleSounds(bool play) const;

  bool IsHornBarOn() const { return _isHornBarOn; }
  bool IsMusicBarOn() const { return _isMusicBarOn; }
  int InGameCollectedCash() const { return _inGPCollectedCash; }

 private:
  Routine CountUp(int from, int to);
  void ShowTotal(int amount) const;
  void SetBanners(bool topLeft, bool topFull, bool bottomLeft) const;
  void ScheduleHornClose();
  void ScheduleMusicClose();

  GamePlayManager& owner_;
  bool _isHornBarOn = false;
  bool _isMusicBarOn = false;
  int _inGPCollectedCash = 0;
  int _lastCashCollectedOnRoad = 0;
  RoutineHandle _freeRoamCashAddingCo;
  RoutineHandle _hideHornCo;
  RoutineHandle _hideMusicCo;
};

}  // namespace wh

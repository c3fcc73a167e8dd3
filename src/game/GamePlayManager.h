// Runs one level from start to end: adds the mode's scenes, creates the selected bus, ends the
// level exactly once (completed: cash and progress saved, completion sequence, complete panel;
// failed: failure texts, fail panel) and handles the level's navigation buttons. The in-level
// display, pause and commercial break live in `hud` and `commercialBrake`.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/CommercialBrake.h"
#include "game/LevelAdsStandIn.h"
#include "game/LevelHud.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "state/UiModeSelection.h"
#include "state/UiWeatherSelection.h"

namespace wh {

class Text;
class LoadingScreen;
class LayValDriving;
class Torv_Camera;

class GamePlayManager : public Behaviour {
 public:
  enum class LevelFailedReason { OutOfFuel = 0, GotCrashed = 1 };
  static constexpr int kStatCount = 5;
  // The fail panel follows the pre-fail message after this much game time.
  static constexpr double kFailPanelDelay = 5.0;

  static GamePlayManager* Instance() { return instance_; }

  // Set in the scene.
  std::vector<Prefab> _busPlayers;
  Ref<GameObject> _loadingScreen;
  Ref<GameObject> _completePanel;
  Ref<GameObject> _failPanel;
  Ref<GameObject> _pausePanel;
  Ref<GameObject> _preCompleteStuff;
  Ref<GameObject> _uiCanvas;
  Ref<GameObject> _fadePanel;
  Ref<GameObject> _preLevelFail;
  Ref<GameObject> _routeCompletedLabel;
  Ref<GameObject> _parkingCompletedLabel;
  Ref<GameObject> _tutorial;
  Ref<GameObject> CrashPanel;
  std::vector<Ref<GameObject>> _uiToHideOnTerminal;
  Ref<Text> _levelFailLabel;
  Ref<Text> _levelFailCashTxt;
  Ref<Text> _preLevelFailLabel;
  Ref<Text> _preLevelFailedDescription;
  // Per-layer draw distances copied onto the player camera when the bus spawns.
  Ref<LayValDriving> drivingObjCamLay;
  // Seconds of play between commercial breaks.
  float CommercialBrakeTime = 180.0f;
  LevelHud hud{*this};
  CommercialBrake commercialBrake{*this};

  void SpawnBusPlayer(const Vector3& position, const Quaternion& rotation);
  void GamplayIsReady();
  void LevelCompleted();
  void LevelFailed(LevelFailedReason reason);
  void UpdateUIOnTerminal(bool show);
  // Pays one road-cash pickup: saved at once, counted up on the display, offered to multiply.
  void UpdateFreeRoamCashText(int amount) { hud.UpdateFreeRoamCashText(amount); }
  // Multiplies the last road pickup by `X`, or doubles the level reward on the complete panel.
  void UpdateCashXAsReward(int X) { hud.UpdateCashXAsReward(X); }
  void ResetComercialBrakePopup(bool stop, double waitTime) {
    commercialBrake.Reset(stop, waitTime);
  }
  void PlayHorn(int num) { hud.PlayHorn(num); }
  void MusicControllerClick(std::string_view name) { hud.MusicControllerClick(name); }
  void MusicVolumeGP(float value) { hud.MusicVolumeGP(value); }
  void HideHornsBar() { hud.HideHornsBar(); }
  void HideMusicBar() { hud.HideMusicBar(); }
  void ShowGamePlayAds() { hud.ShowGamePlayAds(); }
  void ShowGamePlayPannelAds() { hud.ShowGamePlayPannelAds(); }
  void ActiveGPSafetyBanners() { hud.ActiveGPSafetyBanners(); }
  void ActiveGPPanelsSafetyBanners() { hud.ActiveGPPanelsSafetyBanners(); }
  bool IsPaused() const { return hud.IsPaused(); }
  GameObject* GetActivePlayer() const { return _activePlayer.Get(); }
  bool GetCompletePanelActiveState() const;
  void UIClick(std::string_view name);

  struct CompletionTable {
    bool hasTable = false;  // free drive has none and pays nothing
    std::array<std::string, kStatCount> labels{};
    std::array<int, kStatCount> counts{};
    int Profit() const { return counts[kStatCount - 1]; }
  };
  // The table for a level: `skillBar` is the star bar (0..1) of the driving display, `hits`
  // the bus's parking hit count.
  static CompletionTable ComputeCompletionTable(UiModeSelection::Modes mode, int levelNo,
                                                UiWeatherSelection::Weather weather, float skillBar,
                                                int hits);

  // The completion table of the last completed level (labels and amounts, total last).
  const std::array<std::string, kStatCount>& StatLabels() const { return _statLabels; }
  const std::array<int, kStatCount>& StatCounts() const { return _statCounts; }
  bool IsLevelFinished() const { return _isLevelFinish; }
  LevelFailedReason FailedReason() const { return _levelFailedReason; }
  int InGameCollectedCash() const { return hud.InGameCollectedCash(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LevelCompleteSats();
  Routine CompleteLevelSequence();
  Routine ShowFailPanelLater();
  LoadingScreen* GetLoadingScreen() const;
  void LoadMainMenu();
  void RestartGamePlay();
  void RegisterConsoleCommands();
  const char* FailTitle() const;
  // The parking manager's collision-warning camera goes when the level ends.
  void HideCollisionWarningCam() const;
  Torv_Camera* PlayerCamera() const;
  void SetPlayerCameraActive(bool active) const;
  void AddLayerCulling(Torv_Camera& camera) const;

  static inline GamePlayManager* instance_ = nullptr;

  int _activeVehicleNum = 0;
  Ref<GameObject> _activePlayer;
  LevelFailedReason _levelFailedReason = LevelFailedReason::OutOfFuel;
  bool _isLevelFinish = false;
  RoutineHandle _completeLevelCo;
  RoutineHandle _failPanelCo;
  // Set by the console for desktop play and scripted runs (see LevelAdsStandIn).
  std::unique_ptr<LevelAdsStandIn> adsStandIn_;
  std::array<std::string, kStatCount> _statLabels{};
  std::array<int, kStatCount> _statCounts{};
};

}  // namespace wh

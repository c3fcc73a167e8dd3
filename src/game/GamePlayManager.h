// Runs one level from start to end: adds the mode's scenes, creates the selected bus, ends the
// level exactly once (completed: cash and progress saved, completion sequence, complete panel;
// failed: failure texts, fail panel) and handles the level's navigation buttons.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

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

  void SpawnBusPlayer(const Vector3& position, const Quaternion& rotation);
  void GamplayIsReady();
  void LevelCompleted();
  void LevelFailed(LevelFailedReason reason);
  void UpdateUIOnTerminal(bool show);
  // Pays one road-cash pickup: saved at once and counted for the level's panels. Its display
  // (the count-up, the pop-up, the double-reward offer) comes with the in-level HUD.
  void UpdateFreeRoamCashText(int amount);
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
  int InGameCollectedCash() const { return _inGPCollectedCash; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LevelCompleteSats();
  Routine CompleteLevelSequence();
  void SelectPanelAdLayout();
  Routine ShowFailPanelLater();
  LoadingScreen* GetLoadingScreen() const;
  void LoadMainMenu();
  void RestartGamePlay();
  void RegisterConsoleCommands();
  const char* FailTitle() const;
  Torv_Camera* PlayerCamera() const;
  void SetPlayerCameraActive(bool active) const;
  void AddLayerCulling(Torv_Camera& camera) const;

  static inline GamePlayManager* instance_ = nullptr;

  int _activeVehicleNum = 0;
  Ref<GameObject> _activePlayer;
  int _inGPCollectedCash = 0;
  int _lastCashCollectedOnRoad = 0;
  LevelFailedReason _levelFailedReason = LevelFailedReason::OutOfFuel;
  bool _isLevelFinish = false;
  RoutineHandle _completeLevelCo;
  RoutineHandle _failPanelCo;
  std::array<std::string, kStatCount> _statLabels{};
  std::array<int, kStatCount> _statCounts{};
};

}  // namespace wh

// Answers the parking manager and the parking spot for the level manager: the bus it spawns,
// the ready report, the crash panel, the driving display, the completion and the commercial
// break. The sound manager's parking cues are not in the game yet, so those keep the defaults
// that skip them.
#pragma once

#include "parking/ParkingLevelLinks.h"
#include "platform/core/Behaviour.h"

namespace wh {

class LevelParkingLinks : public Behaviour, public ParkingLevelLinks {
 public:
  bool HasLevelManager() override;
  GameObject* SpawnBusPlayer(const Vector3& position, const Quaternion& rotation) override;
  GameObject* LevelActiveBus() override;
  void GamplayIsReady() override;
  void HideCrashPanel() override;
  void UpdateUIOnTerminal(bool show) override;
  void LevelCompleted() override;
  void StopCommercialBreak() override;
  void RestartCommercialBreak() override;

  void OnEnable() override { ParkingLevelLinks::Install(this); }
  void OnDisable() override { ParkingLevelLinks::Uninstall(this); }
};

}  // namespace wh

// Answers the parking manager and the parking spot for the level manager: the bus it spawns,
// the ready report, the crash panel, the driving display, the completion and the commercial
// break; and for the sound manager: the ready-to-park sound and the gameplay music.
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
  void PlayReadyToParkSound() override;
  void PlayGamePlayMusic() override;

  void OnEnable() override { ParkingLevelLinks::Install(this); }
  void OnDisable() override { ParkingLevelLinks::Uninstall(this); }
};

}  // namespace wh

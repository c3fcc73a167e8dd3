// What the parking mode manager and the parking spot ask of the level manager and the sound
// manager, which live in folders above this one. The level installs a link and overrides what it
// can answer; with no link, `HasLevelManager()` is false and every call is skipped.
#pragma once

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace wh {

class GameObject;

class ParkingLevelLinks {
 public:
  static ParkingLevelLinks* Instance() { return instance_; }
  // Installs `links` (null removes it); a link removes itself only if it is still the one set.
  static void Install(ParkingLevelLinks* links) { instance_ = links; }
  static void Uninstall(ParkingLevelLinks* links) {
    if (instance_ == links) instance_ = nullptr;
  }

  virtual bool HasLevelManager() { return false; }
  // Creates the selected bus at the pose and answers it (null when none was made).
  virtual GameObject* SpawnBusPlayer(const Vector3& position, const Quaternion& rotation) {
    (void)position;
    (void)rotation;
    return nullptr;
  }
  virtual GameObject* LevelActiveBus() { return nullptr; }
  virtual void GamplayIsReady() {}
  virtual void HideCrashPanel() {}
  virtual void UpdateUIOnTerminal(bool show) { (void)show; }
  virtual void LevelCompleted() {}
  // Stops the commercial-break countdown.
  virtual void StopCommercialBreak() {}
  // Starts the countdown to the next commercial break afresh.
  virtual void RestartCommercialBreak() {}
  virtual void PlayReadyToParkSound() {}
  virtual void PlayGamePlayMusic() {}

 protected:
  ~ParkingLevelLinks() = default;

 private:
  static inline ParkingLevelLinks* instance_ = nullptr;
};

}  // namespace wh

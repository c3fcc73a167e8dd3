// A stand-in for the level manager and sound manager as the parking manager and the parking spot
// reach them: it records what was asked of it.
#pragma once

#include <vector>

#include "parking/ParkingLevelLinks.h"
#include "platform/core/Engine.h"

namespace wh {

// Registers itself as the installed links when constructed and uninstalls itself when destroyed,
// so calls made through ParkingLevelLinks land here for the object's lifetime. Most calls bump a
// counter or append to a vector that a test reads directly, while levelManager, bus and busToSpawn
// are set by the test to steer the answers. Copying is deleted because the installed pointer is
// this object's own address.
struct RecordingParkingLinks : ParkingLevelLinks {
  RecordingParkingLinks() { Install(this); }
  ~RecordingParkingLinks() { Uninstall(this); }
  RecordingParkingLinks(const RecordingParkingLinks&) = delete;
  RecordingParkingLinks& operator=(const RecordingParkingLinks&) = delete;

  bool HasLevelManager() override { return levelManager; }
  GameObject* SpawnBusPlayer(const Vector3& position, const Quaternion& rotation) override {
    // Recorded before the null check, so a refused spawn still counts as a request.
    spawned.push_back(position);
    if (!busToSpawn) return nullptr;
    busToSpawn->transform->SetPositionAndRotation(position, rotation);
    // From here LevelActiveBus() answers with the spawned bus.
    bus = busToSpawn;
    return bus;
  }
  GameObject* LevelActiveBus() override { return bus; }
  void GamplayIsReady() override { ++readyReports; }
  void HideCrashPanel() override { ++crashPanelsHidden; }
  void UpdateUIOnTerminal(bool show) override { hudShown.push_back(show); }
  void LevelCompleted() override { ++completions; }
  void StopCommercialBreak() override { ++breakStops; }
  void RestartCommercialBreak() override { ++breakRestarts; }
  void PlayReadyToParkSound() override { ++readySounds; }

  bool levelManager = true;
  GameObject* bus = nullptr;
  GameObject* busToSpawn = nullptr;
  std::vector<Vector3> spawned;
  std::vector<bool> hudShown;
  int readyReports = 0, crashPanelsHidden = 0, completions = 0, breakStops = 0, breakRestarts = 0,
      readySounds = 0;
};

}  // namespace wh

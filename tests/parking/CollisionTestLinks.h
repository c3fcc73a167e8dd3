// A stand-in for the managers the collision checks call: it records what was asked of it.
#pragma once

#include <vector>

#include "parking/CollisionCheckLinks.h"
#include "vehicle/BusWarningSounds.h"

namespace wh {

struct RecordingLinks : CollisionCheckLinks {
  RecordingLinks() { Install(this); }
  ~RecordingLinks() { Uninstall(this); }
  RecordingLinks(const RecordingLinks&) = delete;
  RecordingLinks& operator=(const RecordingLinks&) = delete;

  GameObject* LevelActiveBus() override { return bus; }
  void ShowCrashPanel() override { ++crashPanels; }
  void ResetComercialBrakePopup(bool stop, float time) override {
    breakResets.push_back({stop, time});
  }
  void PlayAngryVoice() override { ++angryVoices; }
  void PlayCollidedSound() override { ++collidedSounds; }
  float* PassengerMoodBar() override { return hasStopManager ? &mood : nullptr; }
  void ReduceStarBar(float amount) override { starBar.push_back(amount); }

  // Forgets what was asked, keeping the link installed.
  void Clear() {
    crashPanels = angryVoices = collidedSounds = 0;
    breakResets.clear();
    starBar.clear();
  }

  struct BreakReset {
    bool stop;
    float time;
  };
  GameObject* bus = nullptr;
  bool hasStopManager = true;
  float mood = 1.0f;
  int crashPanels = 0, angryVoices = 0, collidedSounds = 0;
  std::vector<BreakReset> breakResets;
  std::vector<float> starBar;
};

// A bus's sounds as far as the collision checks reach them.
struct RecordingBusSounds : Behaviour, BusWarningSounds {
  void BusIsNearObstacleWarningBeepHandler(bool isNear) override { beeps.push_back(isNear); }
  void DisableReverseAndWarningSources() override { ++silenced; }
  void EnableReverseAndWarningSources() override { ++unsilenced; }
  std::vector<bool> beeps;
  int silenced = 0;
  int unsilenced = 0;
};

}  // namespace wh

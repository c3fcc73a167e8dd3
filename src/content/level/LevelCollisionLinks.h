// Answers the bus's collision checks for the level manager (its active bus, its crash panel and
// the commercial break's countdown), the driving display (its skill bar), the stops' manager
// (the passengers' mood) and the sound manager (the angry voice and the collision sound).
#pragma once

#include "parking/CollisionCheckLinks.h"
#include "platform/core/Behaviour.h"

namespace wh {

class LevelCollisionLinks : public Behaviour, public CollisionCheckLinks {
 public:
  GameObject* LevelActiveBus() override;
  void ShowCrashPanel() override;
  void ResetComercialBrakePopup(bool stop, float time) override;
  void ReduceStarBar(float amount) override;
  float* PassengerMoodBar() override;
  void PlayAngryVoice() override;
  void PlayCollidedSound() override;

  // The knocks counted in this level: hard knocks while driving (the angry voice), hits in a
  // parking level (the collision sound).
  int Knocks() const { return knocks_; }

  void OnEnable() override { CollisionCheckLinks::Install(this); }
  void OnDisable() override { CollisionCheckLinks::Uninstall(this); }

 private:
  int knocks_ = 0;
};

}  // namespace wh

// An explosion: the pedestrians within its radius die at once, a third of a second later the
// bodies around are thrown, and the effect removes itself shortly after it first showed.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace wh {

class Collider;

class WendBlastSurroundingEffect : public Behaviour {
 public:
  static constexpr double kPushAfter = 0.334;
  static constexpr double kLifetime = 0.9;
  static constexpr float kPushRadius = 3.0f;

  float BlastRadius = 50.0f;
  float power = 1000.0f;

  void Start() override;
  void Update() override;

 private:
  void KillPedestrians();
  void PushBodies();

  std::vector<Collider*> found_;
  bool destroyScheduled_ = false;
};

}  // namespace wh

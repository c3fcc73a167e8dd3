// Knocks over a prop the bus drove into: the prop hides and a loose physics copy of it takes
// its place, which `DestroyObstacle` removes again once the bus has gone.
#pragma once

#include "platform/core/Behaviour.h"

namespace wh {

class Collider;

class ObstacleDestroyer : public Behaviour {
 public:
  static constexpr const char* kCopyLayer = "AvoidCamCol";
  static constexpr float kTimeToDestroy = 4.0f;

  // Only a prop whose object has a mesh collider is knocked over. Returns the loose copy, or
  // null when nothing was knocked.
  GameObject* DestroyObstacle(Collider* collider);
};

}  // namespace wh

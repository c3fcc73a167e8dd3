// On the player's bus: at each spawn attempt it gathers the waypoint nodes within the
// manager's radius into the manager's spawn points and marks their places free to use.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace wh {

class Collider;
class WendGameManager;

class WendSpawnActivator : public Behaviour {
 public:
  // The layer the nodes' trigger spheres are on.
  static constexpr const char* kNodeLayer = "WalkNode";

  void ActivateHumanSpawnPoint(WendGameManager* GameManager);

 private:
  std::vector<Collider*> found_;
};

}  // namespace wh

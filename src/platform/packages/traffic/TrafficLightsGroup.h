// The traffic lights of a road network: while this object is active the signals run their
// phases and their lamps show them; inactive, the lights are dark and junctions fall back to
// giving way.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/packages/roads/RoadNetwork.h"

namespace wh {

class LensFlare;

class TrafficLightsGroup : public Behaviour {
 public:
  std::shared_ptr<RoadNetwork> network;

  // Builds a post with a red, amber and green lamp at the stop line of each signalled lane.
  void BuildLamps();
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  struct Head {
    int lane;
    LensFlare* red;
    LensFlare* amber;
    LensFlare* green;
  };
  void ShowLamps();
  std::vector<Head> heads_;
};

}  // namespace wh

// A node of a pedestrian walking network: its neighbours along the path, the nodes across the
// road reached by a zebra crossing, and the crossing state the walkers share.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace wh {

class PedestrianNode : public Behaviour {
 public:
  Ref<PedestrianNode> NextNode;
  Ref<PedestrianNode> PreNode;
  std::vector<Ref<PedestrianNode>> ZebraCrossNodes;
  // Crossing state: walkers on the crossing now, whether the node is taken, whether crossing
  // is held (traffic coming), and crossings started from here.
  int CrossingPeds = 0;
  bool Occupied = false;
  bool Stop = false;
  int Ccount = 0;
};

}  // namespace wh

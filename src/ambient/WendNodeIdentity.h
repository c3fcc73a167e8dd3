// A waypoint node of a pedestrian walking network. It is the pedestrian package's node (the
// neighbours along the path, the zebra crossings and the crossing state the walkers share) with
// what the spawner needs on top: a marker renderer that tells whether the node is in view and
// whether the node's place is meant for a special pedestrian. The node's object carries a
// trigger sphere that the bus's spawn activator finds; its parent carries the place marker.
#pragma once

#include "platform/core/Ref.h"
#include "platform/packages/pedestrians/PedestrianNode.h"

namespace wh {

class PedestrianPlace;
class Renderer;

class WendNodeIdentity : public PedestrianNode {
 public:
  // Drawn nowhere in the game itself; its box in a camera's view is what "visible" means.
  Ref<Renderer> mesh;
  float arrowsize = 2.0f;
  // Set at start when the place is for a special pedestrian (its name is not "Human").
  bool SpecialSpawn = false;

  // The place marker on the node's parent, or null.
  PedestrianPlace* Place() const;

  void Start() override;
};

}  // namespace wh

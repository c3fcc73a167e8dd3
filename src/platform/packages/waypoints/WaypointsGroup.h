// A path of waypoints followed by passengers and walkers. Nodes are either the stored
// positions or, with createCustomWayPoints, the group's child objects at their current places
// (so a path inside a moving bus moves with it).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/packages/waypoints/Waypoint.h"

namespace wh {

class WaypointsGroup : public Behaviour {
 public:
  enum PositionConstraint { XYZ = 0, XY = 1, XZ = 2 };

  PositionConstraint XYZConstraint = XYZ;
  std::optional<std::vector<std::shared_ptr<Waypoint>>> waypoints;
  bool createCustomWayPoints = false;

  std::vector<std::shared_ptr<Waypoint>>& GetWaypointChildren(bool reparent);
  void AddWaypoint(std::shared_ptr<Waypoint> wp, int ndx = -1);
  void CreateCustomWapoints();

  int NodeCount() const { return waypoints ? static_cast<int>(waypoints->size()) : 0; }
  // Where node `index` is now, before the constraint.
  Vector3 NodePosition(int index) const;
  // The point a follower at `current` heads for: the node with the constrained coordinates
  // taken from it and the rest kept from `current`.
  Vector3 ConstrainedTarget(int index, const Vector3& current) const;

 protected:
  void Awake() override;
};

}  // namespace wh
